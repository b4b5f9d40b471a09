// File, Open on generated collections in a shown off-screen window, up to the first full paint
// of the window: 2,000, 10,000 and 250,000 chunks of two prose lines over a glider, each beside
// its floor, measured in the same iteration: a plain program that writes the same chunk files
// (open, write, close each) into the same scratch folder. x_floor is the Open's time over the
// floor's; bytes_per_chunk is the resident memory the shown document adds, per chunk; peak_rss_MB
// is the process's peak resident size so far.
//
// The files go where TMPDIR says (the system's temporary folder without it): run once with it on
// a disk and once on tmpfs (TMPDIR=/dev/shm) to see both. The 250,000 chunks take a minute or
// more an iteration on a disk: --benchmark_filter=chunks:2000 leaves them out.

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "document/ScratchEmptying.h"

#include "bench/support/BenchWindow.h"
#include "bench/support/ProseChunks.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <malloc.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The floor: the chunk files the split makes of the collection, written by a plain loop. Its
// seconds, the files removed afterwards.
double WriteFloor(int chunks)
{
    const std::string folder = (BenchFolder() / "temp").string();
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto write = [descriptor](const std::string& name, const std::string& bytes) {
        const int file = ::openat(descriptor, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        ::close(file);
    };
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; n <= chunks; ++n) {
        write(std::to_string(n) + ".txt", Prose(n));
        write(std::to_string(n) + ".lif", kGlider);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    for (int n = 1; n <= chunks; ++n) {
        ::unlinkat(descriptor, (std::to_string(n) + ".txt").c_str(), 0);
        ::unlinkat(descriptor, (std::to_string(n) + ".lif").c_str(), 0);
    }
    ::close(descriptor);
    return took.count();
}

double PeakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ResidentBytes()
{
    std::size_t size = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The bytes malloc has handed out and not had back, whatever pages they lie on.
double HeapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void BM_OpenDocument(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const std::string collection = WriteCollection(chunks);

    TBenchWindow window;
    TForm1& form = *window;
    double floor = 0;
    double open = 0;
    double added = 0;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor += WriteFloor(chunks);
        // What the last document freed goes back to the system first, so that each Open's
        // growth is its own and not met by the pages the one before left.
        ::malloc_trim(0);
        const double before = ResidentBytes();
        const double heapBefore = HeapBytes();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        form.OpenCollection(collection);
        form.repaint();
        state.PauseTiming();
        open += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        added += ResidentBytes() - before;
        held += HeapBytes() - heapBefore;
        if (ChunkCount != chunks) {
            state.SkipWithError("the collection was not shown whole");
            break;
        }
        form.close1->trigger();
        // The next Open would wait for the folder the Close empties in the background.
        ScratchEmptying().Wait();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["chunks"] = chunks;
    state.counters["floor_ms"] = 1000 * floor / iterations;
    state.counters["x_floor"] = open / floor;
    state.counters["bytes_per_chunk"] = added / iterations / chunks;
    state.counters["heap_per_chunk"] = held / iterations / chunks;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_OpenDocument)
    ->Arg(2000)
    ->Arg(10000)
    ->ArgName("chunks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_OpenDocument)
    ->Arg(250000)
    ->ArgName("chunks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}   // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
