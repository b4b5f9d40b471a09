// The captions' answers and their layout in a shown off-screen window, side by side in one run:
// - BM_IdentifyInTheWindow: a document of 1,000 small boards (still lifes, oscillators and ships)
//   identified by the window's background identifier, from its start until every board has its
//   answer, the event loop running meanwhile; beside BM_IdentifyDirectly, the same boards' cells
//   identified one after another on one thread, which is the least the background can take.
// - BM_CaptionsOnAndOff: View, Pattern Captions turned on and off again in a document of 250,000
//   chunks (one prose line over a glider each), which lays the stack out twice; beside
//   BM_ZoomInAndOut, a zoom in and out, which lays it out the same two times.

#include "app/boards/BoardIdentifier.h"
#include "app/Globals.h"
#include "app/window/Form1.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "life/Identify.h"

#include "bench/support/BenchWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A block, a beehive, a loaf, a boat, a blinker, a toad, a beacon, a pentadecathlon, a glider and
// a lightweight spaceship, in turn.
const char* const kSmallBoards[] = {"2o$2o!",    "b2o$o2bo$b2o!", "b2o$o2bo$bobo$2bo!",      "2o$obo$bo!",
                                    "3o!",       "b3o$3o!",       "2o$2o$2b2o$2b2o!",        "2bo4bo$2ob4ob2o$2bo4bo!",
                                    "bo$2bo$3o!", "bo2bo$o4b$o3bo$4o!"};

// Shows the document named `name`, written by `write` the first time, unless it is shown already.
void Show(const std::string& name, void (*write)(std::ofstream&))
{
    const fs::path path = BenchFolder() / name;
    if (Document.FileName == path.string())
        return;
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        write(out);
    }
    SharedWindow().close1->trigger();
    OpenInWindow(path.string());
}

void ShowSmallBoards()
{
    Show("small-boards.txt", [](std::ofstream& out) {
        for (int n = 0; n < 1000; ++n)
            out << "Board " << n + 1 << "\r\n" << kSmallBoards[n % std::size(kSmallBoards)] << "\r\n";
    });
}

void ShowGliders()
{
    Show("gliders.txt", [](std::ofstream& out) {
        for (int n = 1; n <= 250000; ++n)
            out << "Glider number " << n << "\r\nbo$2bo$3o!\r\n";
    });
}

void BM_IdentifyInTheWindow(benchmark::State& state)
{
    ShowSmallBoards();
    TBoardIdentifier& identifier = SharedWindow().Identifier();
    for (auto _ : state) {
        state.PauseTiming();
        for (TChunkRecord& record : Document.Chunks)
            record.Identity.reset();
        QEventLoop loop;
        const QMetaObject::Connection done = QObject::connect(&identifier, &TBoardIdentifier::Identified, &loop, [&] {
            if (identifier.Finished())
                loop.quit();
        });
        state.ResumeTiming();
        identifier.Start();
        loop.exec();
        state.PauseTiming();
        QObject::disconnect(done);
        identifier.Stop();
        state.ResumeTiming();
    }
    state.counters["boards/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Document.Made(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdentifyInTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IdentifyDirectly(benchmark::State& state)
{
    ShowSmallBoards();
    for (auto _ : state)
        for (int n = 1; n <= Document.Made(); ++n) {
            TChunkRecord& record = Document.Chunk(n);
            const TCellDraw& view = *BoardViews[static_cast<std::size_t>(n)];
            benchmark::DoNotOptimize(
                life::Identify(record.Pattern.CellsWithin(view.HeldColumns(), view.HeldRows()), *record.Rule().Rule).Kind);
        }
    state.counters["boards/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Document.Made(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdentifyDirectly)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CaptionsOnAndOff(benchmark::State& state)
{
    ShowGliders();
    TForm1& form = SharedWindow();
    form.ScrollBox1->ScrollTo(form.ScrollBox1->ContentHeight() / 2);
    for (auto _ : state) {
        form.SetPatternCaptions(true);
        form.SetPatternCaptions(false);
        state.PauseTiming();
        form.Identifier().Stop();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CaptionsOnAndOff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ZoomInAndOut(benchmark::State& state)
{
    ShowGliders();
    TForm1& form = SharedWindow();
    form.ScrollBox1->ScrollTo(form.ScrollBox1->ContentHeight() / 2);
    for (auto _ : state) {
        form.zoomIn1->trigger();
        form.actualSize1->trigger();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZoomInAndOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

}   // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
