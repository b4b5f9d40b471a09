// File, Open on generated collections in a shown off-screen window, up to the first full paint
// of the window: 2,000 and 10,000 chunks of two prose lines over a glider. peak_rss_MB is the
// process's peak resident size so far.

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "document/ScratchEmptying.h"
#include "platform/Application.h"

#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string WriteCollection(int chunks)
{
    const fs::path path = BenchFolder() / ("collection-" + std::to_string(chunks) + ".txt");
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= chunks; ++n) {
        out << "Chunk " << n << ": a short paragraph of prose above its pattern,\r\n"
            << "and a second line that ends it.\r\n"
            << "bo$2bo$3o!\r\n";
    }
    return path.string();
}

double PeakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenDocument(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const std::string collection = WriteCollection(chunks);

    TForm1 form;
    Form1 = &form;
    AppDir = BenchFolder().string() + "/";
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.OpenCollection(collection);
        form.repaint();
        if (ChunkCount != chunks) {
            state.SkipWithError("the collection was not shown whole");
            break;
        }
        state.PauseTiming();
        form.close1->trigger();
        // The next Open would wait for the folder the Close empties in the background.
        ScratchEmptying().Wait();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    Form1 = nullptr;
    state.counters["chunks"] = chunks;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_OpenDocument)
    ->Arg(2000)
    ->Arg(10000)
    ->ArgName("chunks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}   // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
