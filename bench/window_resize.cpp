// A settled resize of a shown off-screen window holding a document of one prose line over a
// glider per chunk, 250,000 chunks (and 40,000 beside it, to show the growth), the view at the
// document's top or half way down, side by side in one run:
// - BM_Resize: the time until the view is right (the boxes in view wrapped at the new width and
//   the whole stack placed), and as counters the time the rest then takes from the event loop
//   (rest_ms) and the longest turn of the event loop meanwhile (longest_turn_ms);
// - BM_ResizeAllAtOnce: the same reflow done whole before the event loop goes on, as a reflow
//   that is not incremental would hold the window up.
// Each iteration resizes the window between its designed width and one 250 pixels narrower, in
// which every line wraps onto two.

#include "app/Globals.h"
#include "app/window/Form1.h"

#include "bench/support/BenchWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

std::string Collection(int chunks)
{
    const fs::path path = BenchFolder() / ("collection-" + std::to_string(chunks) + ".txt");
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= chunks; ++n)
        out << "Glider number " << n << ", with a few words about it that fill the line\r\nbo$2bo$3o!\r\n";
    return path.string();
}

// Shows a document of `chunks` chunks, unless it is shown already.
void Show(int chunks)
{
    if (ChunkCount == chunks)
        return;
    SharedWindow().close1->trigger();
    OpenInWindow(Collection(chunks));
}

double Milliseconds(TClock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Resizes the window between its designed width and the narrow one, untimed, and starts the
// reflow, timed.
void ResizeAndReflow(benchmark::State& state, TForm1& form, int designed, bool& narrow)
{
    state.PauseTiming();
    narrow = !narrow;
    form.resize(narrow ? designed - 250 : designed, form.height());
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
    form.Reflow();
}

void BM_Resize(benchmark::State& state)
{
    Show(static_cast<int>(state.range(0)));
    TForm1& form = SharedWindow();
    const bool middle = state.range(1) != 0;
    form.ScrollBox1->ScrollTo(middle ? form.ScrollBox1->ContentHeight() / 2 : 0);
    const int designed = form.width();
    double rest = 0;
    double longestTurn = 0;
    bool narrow = false;
    for (auto _ : state) {
        ResizeAndReflow(state, form, designed, narrow);
        state.PauseTiming();
        const TClock::time_point start = TClock::now();
        while (form.ReflowPending()) {
            const TClock::time_point turn = TClock::now();
            QCoreApplication::processEvents();
            longestTurn = std::max(longestTurn, Milliseconds(TClock::now() - turn));
        }
        rest = std::max(rest, Milliseconds(TClock::now() - start));
        state.ResumeTiming();
    }
    state.counters["rest_ms"] = rest;
    state.counters["longest_turn_ms"] = longestTurn;
}
BENCHMARK(BM_Resize)
    ->ArgNames({"chunks", "middle"})
    ->Args({40000, 1})
    ->Args({250000, 0})
    ->Args({250000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_ResizeAllAtOnce(benchmark::State& state)
{
    Show(static_cast<int>(state.range(0)));
    TForm1& form = SharedWindow();
    form.ScrollBox1->ScrollTo(form.ScrollBox1->ContentHeight() / 2);
    const int designed = form.width();
    bool narrow = false;
    for (auto _ : state) {
        ResizeAndReflow(state, form, designed, narrow);
        form.FinishReflow();
    }
}
BENCHMARK(BM_ResizeAllAtOnce)
    ->ArgName("chunks")
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}   // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
