// File, Close of a long document in a shown off-screen window: how long the window is held (the
// command and the events it leaves, until the window's thread is back in its loop), and when the
// scratch folder is empty (emptied_s, in the background). Beside it, in the same repetition, the
// floor: rm -rf of as many files of the same names and contents (rm_rf_s). Each chunk is two
// prose lines over a glider, two chunk files. Repetitions give medians.

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "document/ScratchEmptying.h"

#include "bench/support/BenchWindow.h"
#include "bench/support/ProseChunks.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The same files in a folder of their own, for rm -rf to delete: the floor of the emptying.
// They are written just before the Open writes the chunk files and deleted just after it, so that
// both meet the disk in the same state: a file whose data is still being written back takes far
// longer to delete than one whose data never left memory.
const fs::path& FloorFolder()
{
    static const fs::path folder = BenchFolder() / "floor";
    return folder;
}

void WriteFloor(int chunks)
{
    fs::create_directory(FloorFolder());
    for (int n = 1; n <= chunks; ++n) {
        std::ofstream(FloorFolder() / (std::to_string(n) + ".txt"), std::ios::binary) << Prose(n);
        std::ofstream(FloorFolder() / (std::to_string(n) + ".lif"), std::ios::binary) << kGlider;
    }
}

// rm -rf of the floor's files; its seconds.
double RemoveFloor()
{
    const std::string command = "rm -rf '" + FloorFolder().string() + "'";
    const TClock::time_point start = TClock::now();
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("rm -rf failed");
    return Seconds(TClock::now() - start);
}

// The time is the window's; emptied_s the folder's, from the Close to its end; rm_rf_s the floor,
// measured in the same repetition, so that both meet the same load on the shared disk.
void BM_CloseDocument(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const std::string collection = WriteCollection(chunks);
    TBenchWindow window;
    TForm1& form = *window;
    double emptied = 0;
    double floor = 0;
    for (auto _ : state) {
        WriteFloor(chunks);
        form.OpenCollection(collection);
        form.repaint();
        QCoreApplication::processEvents();
        floor += RemoveFloor();
        if (ChunkCount != chunks) {
            state.SkipWithError("the collection was not shown whole");
            break;
        }
        const TClock::time_point start = TClock::now();
        form.close1->trigger();
        QCoreApplication::processEvents();
        form.repaint();
        state.SetIterationTime(Seconds(TClock::now() - start));
        ScratchEmptying().Wait();
        emptied += Seconds(TClock::now() - start);
        QCoreApplication::processEvents();
    }
    state.counters["chunks"] = chunks;
    state.counters["emptied_s"] = benchmark::Counter(emptied, benchmark::Counter::kAvgIterations);
    state.counters["rm_rf_s"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CloseDocument)
    ->Arg(25000)
    ->Arg(100000)
    ->ArgName("chunks")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
