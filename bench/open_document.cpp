// File, Open on generated collections in a shown off-screen window, up to the first full paint
// of the window: 2,000 and 10,000 chunks of two prose lines over a glider. peak_rss_MB is the
// process's peak resident size so far.

#include "app/Form1.h"
#include "app/Globals.h"
#include "platform/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path WorkFolder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "gridscribe-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        fs::create_directory(fs::path(pattern) / "temp");
        return fs::path(pattern);
    }();
    return folder;
}

std::string WriteCollection(int chunks)
{
    const fs::path path = WorkFolder() / ("collection-" + std::to_string(chunks) + ".txt");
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
    AppDir = WorkFolder().string() + "/";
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
    // Qt lives in main, so that it is shut down before the program's globals go.
    SetQtEnvironment(TScreen::Offscreen);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(WorkFolder(), error);
    return 0;
}
