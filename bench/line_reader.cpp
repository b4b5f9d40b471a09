// The line reader against a plain read() of the same file, in one run: both read a generated
// 100 MiB collection from the page cache, and the summary line gives the ratio of their median
// throughputs.

#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kFileSize = 100u << 20;

std::string FilePath;

// A collection as people write them: paragraphs of prose (some indented, some with trailing
// blanks or Cyrillic text), blank lines, RLE and Life 1.05 patterns; mostly CR LF line ends.
std::string GenerateCollection(std::size_t size)
{
    std::mt19937 random(20261222);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    static const char* const words[] = {"glider", "the", "pattern", "oscillator", "period", "gun",
                                        "still", "life", "found", "by", "in", "\xEE\xF1\xF6\xE8\xEB\xEB\xFF\xF2\xEE\xF0",
                                        "\xCF\xF0\xE8\xEC\xE5\xF0", "spaceship", "c/4", "and", "of", "1970"};
    std::string text;
    text.reserve(size + 4096);
    auto end = [&] { text += pick(0, 9) == 0 ? "\n" : "\r\n"; };
    while (text.size() < size) {
        for (int line = pick(2, 8); line > 0; --line) {
            if (pick(0, 4) == 0)
                text += pick(0, 1) ? "\t" : "    ";
            for (int length = pick(20, 90); length > 0;) {
                const std::string word = words[pick(0, std::size(words) - 1)];
                text += word;
                text += ' ';
                length -= static_cast<int>(word.size()) + 1;
            }
            if (pick(0, 2) != 0)
                text.pop_back();
            end();
        }
        end();
        if (pick(0, 1)) {
            text += "x = 36, y = 9, rule = B3/S23";
            end();
            for (int line = pick(3, 20); line > 0; --line) {
                for (int length = pick(30, 70); length > 0; --length)
                    text += "ob2o3b$!"[pick(0, 7)];
                end();
            }
        } else {
            text += "#Life 1.05";
            end();
            text += "#P -18 -4";
            end();
            for (int line = pick(3, 20); line > 0; --line) {
                for (int length = pick(5, 60); length > 0; --length)
                    text += pick(0, 2) ? '.' : '*';
                end();
            }
        }
        end();
    }
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path);
}

void PlainRead(benchmark::State& state)
{
    std::vector<char> buffer(256 * 1024);
    std::size_t total = 0;
    for (auto _ : state) {
        const int fd = ::open(FilePath.c_str(), O_RDONLY);
        ssize_t got;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
            total += static_cast<std::size_t>(got);
            benchmark::DoNotOptimize(buffer.data());
        }
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}

void TextReaderLines(benchmark::State& state)
{
    std::size_t total = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        TTextReader reader(FilePath);
        std::string_view line;
        while (reader.NextLine(line)) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        reader.Close();
        total += kFileSize;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines) / static_cast<double>(state.iterations()));
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(TextReaderLines)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The console report, plus one closing line with the ratio of the two medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median")
                continue;
            if (run.run_name.function_name == "PlainRead")
                plain_ = run.GetAdjustedRealTime();
            else if (run.run_name.function_name == "TextReaderLines")
                reader_ = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (plain_ > 0 && reader_ > 0)
            std::printf("Line reader speed / plain read speed (medians): %.2f (goal: at least 0.50)\n", plain_ / reader_);
    }

private:
    double plain_ = 0;
    double reader_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    char folder[] = "/tmp/gridscribe-bench-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    FilePath = std::string(folder) + "/collection.txt";
    WriteFile(FilePath, GenerateCollection(kFileSize).substr(0, kFileSize));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ::unlink(FilePath.c_str());
    ::rmdir(folder);
    return 0;
}
