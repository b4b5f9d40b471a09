// Splitting a large generated collection, beside a plain copy of the same file into the same
// scratch folder, and the pattern line classifier alone in bytes per second.
//
// The collection is about 100 MiB of chunks of about 1 KiB each: prose in English and in
// Windows-1251 Ukrainian, RLE runs with their headers, Life 1.05 runs with theirs.

#include "app/Globals.h"
#include "document/PatternLine.h"
#include "document/SplitCollection.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCollectionSize = 100u << 20;

const char* const kEnglish[] = {
    "This glider gun was found by a search over small seeds in the autumn of that year.",
    "The period is thirty; every cycle one glider leaves towards the south-east corner.",
    "Below is the smallest known form, drawn by hand and checked with a simulator.",
    "It stabilises after a few hundred generations and leaves two blocks behind.",
};
// Windows-1251 Ukrainian prose.
const char* const kUkrainian[] = {
    "\xD6\xE5 \xED\xE0\xE9\xEC\xE5\xED\xF8\xE8\xE9 \xE2\xB3\xE4\xEE\xEC\xE8\xE9 \xEE\xF1\xF6\xE8"
    "\xEB\xFF\xF2\xEE\xF0 \xE7 \xEF\xE5\xF0\xB3\xEE\xE4\xEE\xEC \xF2\xF0\xE8, \xE7\xED\xE0\xE9"
    "\xE4\xE5\xED\xE8\xE9 \xF3 \xF1\xB3\xEC\xE4\xE5\xF1\xFF\xF2\xE8\xF5 \xF0\xEE\xEA\xE0\xF5.",
    "\xCF\xF0\xE8\xEA\xEB\xE0\xE4 \xED\xE8\xE6\xF7\xE5 \xEF\xEE\xEA\xE0\xE7\xF3\xBA, \xFF\xEA "
    "\xF0\xF3\xF5\xE0\xBA\xF2\xFC\xF1\xFF \xEA\xEE\xF0\xE0\xE1\xE5\xEB\xFC \xED\xE0 \xEF\xEE\xEB"
    "\xB3 \xE1\xE5\xE7 \xEA\xF0\xE0\xBF\xE2.",
};

// A deterministic collection of about kCollectionSize bytes.
std::string GenerateCollection()
{
    std::mt19937 random(1251);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::string text;
    text.reserve(kCollectionSize + 4096);
    for (int chunk = 1; text.size() < kCollectionSize; ++chunk) {
        text += "\n";
        for (int line = pick(2, 6); line > 0; --line) {
            text += pick(0, 1) ? kEnglish[pick(0, 3)] : kUkrainian[pick(0, 1)];
            text += "\r\n";
        }
        text += "\n";
        const int width = pick(8, 60);
        const int height = pick(7, 18);
        if (chunk % 2) {
            text += "#N Pattern " + std::to_string(chunk) + "\nx = " + std::to_string(width) + ", y = "
                    + std::to_string(height) + ", rule = B3/S23\n";
            for (int row = 0; row < height; ++row) {
                std::string line;
                while (line.size() < 64)
                    line += std::to_string(pick(1, 9)) + "bo"[pick(0, 1)] + "o$"[pick(0, 1)];
                text += line + (row + 1 == height ? "!\n" : "\n");
            }
        } else {
            text += "#Life 1.05\n#D Pattern " + std::to_string(chunk) + "\n#N\n#P -"
                    + std::to_string(width / 2) + " -" + std::to_string(height / 2) + "\n";
            for (int row = 0; row < height; ++row) {
                std::string line;
                for (int column = 0; column < width; ++column)
                    line += pick(0, 2) ? '.' : '*';
                text += line + "\n";
            }
        }
    }
    return text;
}

// A folder of its own with a scratch folder "temp", the generated collection beside it, and
// the lines of the collection as the line reading delivers them.
struct Workbench {
    Workbench()
    {
        std::string name = (fs::temp_directory_path() / "gridscribe-bench-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("mkdtemp failed");
        root = name;
        AppDir = root.string() + "/";
        fs::create_directory(ScratchFolder());
        collection = (root / "collection.txt").string();
        {
            const std::string text = GenerateCollection();
            std::ofstream out(collection, std::ios::binary);
            if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush())
                throw std::runtime_error("cannot write " + collection);
        }
        TTextReader reader(collection);
        std::string_view line;
        bool pattern = false;
        while (reader.NextLine(line)) {
            lines.emplace_back(line);
            const bool linePattern = IsPatternLine(line);
            chunkFiles += linePattern != pattern;
            pattern = linePattern;
        }
    }
    ~Workbench() { fs::remove_all(root); }

    void EmptyScratchFolder() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder()))
            fs::remove(entry.path());
    }

    fs::path root;
    std::string collection;
    std::vector<std::string> lines;
    int chunkFiles = 1;   // how many chunk files a split makes
};

Workbench& Bench()
{
    static Workbench bench;
    return bench;
}

void BM_CopyCollection(benchmark::State& state)
{
    Workbench& bench = Bench();
    const fs::path copy = ScratchFolder() + "/copy.txt";
    for (auto _ : state) {
        fs::copy_file(bench.collection, copy, fs::copy_options::overwrite_existing);
        state.PauseTiming();
        bench.EmptyScratchFolder();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(bench.collection)));
}

// The file system's share of a split: creating as many empty files, of the same names.
void BM_CreateChunkFiles(benchmark::State& state)
{
    Workbench& bench = Bench();
    for (auto _ : state) {
        for (int file = 0; file < bench.chunkFiles; ++file) {
            const std::string name = ChunkFileName(file / 2 + 1, file % 2 ? ".lif" : ".txt");
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0 || ::close(fd) != 0)
                throw std::runtime_error("cannot create " + name);
        }
        state.PauseTiming();
        bench.EmptyScratchFolder();
        state.ResumeTiming();
    }
    state.counters["files"] = bench.chunkFiles;
}

void BM_SplitCollection(benchmark::State& state)
{
    Workbench& bench = Bench();
    for (auto _ : state) {
        SplitCollection(bench.collection);
        state.PauseTiming();
        state.counters["chunks"] = ChunkCount;
        state.counters["files"] = bench.chunkFiles;
        bench.EmptyScratchFolder();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(bench.collection)));
}

// Classification of every line of the collection (argument 0), or of its pattern lines alone
// (argument 1), which have to be read to their last byte.
void BM_IsPatternLine(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (const std::string& line : Bench().lines)
        if (state.range(0) == 0 || IsPatternLine(line))
            lines.push_back(line);
    std::int64_t bytes = 0;
    for (const std::string& line : lines)
        bytes += static_cast<std::int64_t>(line.size());
    for (auto _ : state) {
        int patterns = 0;
        for (const std::string& line : lines)
            patterns += IsPatternLine(line);
        benchmark::DoNotOptimize(patterns);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_CopyCollection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CreateChunkFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitCollection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_IsPatternLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The console report, and the split's median against the copy's and against the bare file
// creations'.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& medians = reporter.medians;
    if (medians.count("BM_SplitCollection") && medians.count("BM_CopyCollection")
        && medians.count("BM_CreateChunkFiles")) {
        const double split = medians.at("BM_SplitCollection");
        std::printf("split / copy (medians): %.2f\n", split / medians.at("BM_CopyCollection"));
        std::printf("split / creating the empty chunk files (medians): %.2f\n",
                    split / medians.at("BM_CreateChunkFiles"));
    }
    benchmark::Shutdown();
}
