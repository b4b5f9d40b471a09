// One prose line of 2^31 bytes, split into its chunk file and read back as the Open shows it
// (cut at the display limit), in a child process whose address space is held to 512 MB; beside
// it, in the same iteration, a plain copy of the collection into the same scratch folder, the
// floor. peak_rss_MB is the child's peak resident size, x_floor the split and read-back's time
// over the copy's; an iteration whose child runs out of memory fails the benchmark.
//
// The collection and its chunk file take 4 GiB in the run's folder, where TMPDIR says (the
// system's temporary folder without it).

#include "app/Globals.h"
#include "document/ChunkFiles.h"
#include "document/SplitCollection.h"
#include "platform/ProseFile.h"
#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kLineSize = std::uint64_t{1} << 31;
constexpr rlim_t kMemoryLimit = rlim_t{512} << 20;

// The run's folder as the program's, and the collection in it: one line of prose, a sentence
// over and over.
struct Workbench {
    Workbench()
    {
        AppDir = BenchFolder().string() + "/";
        collection = (BenchFolder() / "collection.txt").string();
        const std::string sentence = "A line that never ends, of prose that goes on and on; ";
        std::string block;
        while (block.size() < (std::size_t{1} << 20))
            block += sentence;
        std::ofstream out(collection, std::ios::binary);
        for (std::uint64_t written = 0; written < kLineSize;) {
            const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), kLineSize - written));
            out.write(block.data(), static_cast<std::streamsize>(size));
            written += size;
        }
        if (!out.flush())
            throw std::runtime_error("cannot write " + collection);
    }
    void EmptyScratchFolder() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder()))
            fs::remove(entry.path());
    }

    std::string collection;
};

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LongLine(benchmark::State& state)
{
    static Workbench bench;
    double peak = 0;
    double split = 0;
    double floor = 0;
    for (auto _ : state) {
        bench.EmptyScratchFolder();
        auto start = std::chrono::steady_clock::now();
        fs::copy_file(bench.collection, ScratchFolder() + "/copy.txt");
        floor += SecondsSince(start);
        bench.EmptyScratchFolder();

        start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit limit{kMemoryLimit, kMemoryLimit};
            ::setrlimit(RLIMIT_AS, &limit);
            try {
                SplitCollection(bench.collection);
                const TProse prose = ReadProseFile(ChunkFileName(1, ".txt"), TTextEncoding::Windows1251);
                ::_exit(prose.Cut && ChunkCount == 1 ? 0 : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        int status = 0;
        rusage usage {};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the split ran out of memory or failed");
            break;
        }
        split += SecondsSince(start);
        peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    bench.EmptyScratchFolder();
    state.counters["peak_rss_MB"] = peak;
    state.counters["floor_s"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["x_floor"] = floor > 0 ? split / floor : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLineSize));
}

BENCHMARK(BM_LongLine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
