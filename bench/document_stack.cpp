// The stack of a long document in a shown off-screen window, side by side in one run:
// - paging: CPU per page of scrolling down by a page and painting the view, through documents of
//   200, 10,000 and 250,000 chunks of one prose line over a glider and 10,000 chunks of a
//   19-line paragraph over a glider;
// - Open of 100,000 glider chunks beside the split alone of the same collection, with the heap
//   the document holds per chunk (heap_bytes_per_chunk);
// - Open of 10,000 paragraph chunks beside 10,000 glider chunks;
// - a zoom step in documents of 200, 10,000 and 250,000 glider chunks.

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "document/SplitCollection.h"

#include "bench/support/BenchWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QScrollBar>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

enum TKind { kGliders = 0, kParagraphs = 1 };

std::string Collection(int chunks, TKind kind)
{
    const fs::path path = BenchFolder() / ("collection-" + std::to_string(kind) + "-" + std::to_string(chunks) + ".txt");
    if (fs::exists(path))
        return path.string();
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= chunks; ++n) {
        if (kind == kGliders) {
            out << "Glider number " << n << "\r\n";
        } else {
            for (int line = 1; line <= 19; ++line)
                out << "Line " << line << " of paragraph " << n << ", about as long as a line of prose\r\n";
        }
        out << "bo$2bo$3o!\r\n";
    }
    return path.string();
}

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void Close()
{
    SharedWindow().close1->trigger();
    QCoreApplication::processEvents();
}

void BM_PageThrough(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const auto kind = static_cast<TKind>(state.range(1));
    OpenInWindow(Collection(chunks, kind));
    TScrollBox& box = *SharedWindow().ScrollBox1;
    QScrollBar& bar = *box.verticalScrollBar();
    for (auto _ : state) {
        if (bar.value() == bar.maximum())
            bar.setValue(0);
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCoreApplication::sendPostedEvents();
        box.viewport()->repaint();
    }
    state.counters["chunks"] = chunks;
    Close();
}
BENCHMARK(BM_PageThrough)
    ->ArgNames({"chunks", "paragraphs"})
    ->Args({200, kGliders})
    ->Args({10000, kGliders})
    ->Args({250000, kGliders})
    ->Args({10000, kParagraphs})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_SplitAlone(benchmark::State& state)
{
    const std::string collection = Collection(static_cast<int>(state.range(0)), kGliders);
    for (auto _ : state) {
        SplitCollection(collection);
        state.PauseTiming();
        for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder()))
            fs::remove(entry.path());
        ChunkCount = 0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SplitAlone)->ArgName("chunks")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Open(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const auto kind = static_cast<TKind>(state.range(1));
    const std::string collection = Collection(chunks, kind);
    double heapPerChunk = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        OpenInWindow(collection);
        heapPerChunk = static_cast<double>(HeapInUse() - before) / chunks;
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_chunk"] = heapPerChunk;
}
BENCHMARK(BM_Open)
    ->ArgNames({"chunks", "paragraphs"})
    ->Args({100000, kGliders})
    ->Args({10000, kGliders})
    ->Args({10000, kParagraphs})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// One zoom step, in or back out in turn, with the view half way down the document, up to the
// end of what the event loop then has to do; 200 chunks is the anchor the long documents are
// measured against.
void BM_ZoomStep(benchmark::State& state)
{
    OpenInWindow(Collection(static_cast<int>(state.range(0)), kGliders));
    TForm1& form = SharedWindow();
    form.ScrollBox1->ScrollTo(form.ScrollBox1->ContentHeight() / 2);
    bool in = false;
    for (auto _ : state) {
        in = !in;
        form.Zoom(in ? 12 : TForm1::kActualCellSize);
        QCoreApplication::processEvents();
    }
    state.counters["chunks"] = static_cast<double>(state.range(0));
    Close();
}
BENCHMARK(BM_ZoomStep)
    ->ArgName("chunks")
    ->Arg(200)
    ->Arg(10000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}   // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
