// The prose box's wrapping beside a plain scan of the same bytes, in one run: a box loads a chunk
// file and counts its display lines at the width the Open command gives it.
// - lines of 64 KiB to 4 MiB without a break opportunity: time per byte stays flat (linear);
// - 14 MB of short lines: time, the heap the box keeps per prose byte (held_per_byte) and the
//   first paint of the box's top, which lays out only what it shows;
// - boxes of one paragraph that wraps onto 19 display lines, counted as the box counts them
//   (shaped once) and as measuring the advance before wrapping did (shaped twice).
// The plain scan reads the file and counts its line ends.

#include "platform/Application.h"
#include "platform/Memo.h"
#include "platform/ProseText.h"
#include "platform/ProseWrap.h"
#include "platform/Windows1251.h"

#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// The box's width in a window of the design size, with its border, as the count takes it.
constexpr int kMemoWidth = 541;

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const fs::path path = BenchFolder() / name;
    if (!fs::exists(path))
        std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string Words(std::size_t bytes, unsigned seed, std::size_t lineLength)
{
    static const char* const words[] = {"glider", "the", "pattern", "oscillator", "period", "gun", "still", "life",
                                        "\xEE\xF1\xF6\xE8\xEB\xEB\xFF\xF2\xEE\xF0", "\xCF\xF0\xE8\xEC\xE5\xF0", "and"};
    std::mt19937 random(seed);
    std::string text;
    text.reserve(bytes + 100);
    std::size_t line = 0;
    while (text.size() < bytes) {
        const std::string word = words[random() % std::size(words)];
        text += word;
        line += word.size() + 1;
        if (line >= lineLength) {
            text += "\r\n";
            line = 0;
        } else {
            text += ' ';
        }
    }
    return text + "\r\n";
}

// The window's font, on a parent that every box of the run shares.
QWidget& Window()
{
    static QWidget* window = [] {
        auto* widget = new QWidget;
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(11);
        widget->setFont(font);
        return widget;
    }();
    return *window;
}

// The heap in use, large blocks of their own mapping included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void PlainScan(benchmark::State& state, const std::string& path)
{
    std::string buffer(256 * 1024, '\0');
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::size_t ends = 0;
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            ends += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + in.gcount(), '\n'));
            if (!in)
                break;
        }
        benchmark::DoNotOptimize(ends);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}

void LoadAndCount(benchmark::State& state, const std::string& path)
{
    int lines = 0;
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        TMemo memo(&Window());
        memo.resize(kMemoWidth, 100);
        memo.LoadFromFile(path);
        lines = memo.LineCount();
        held = HeapInUse() - before;
        benchmark::DoNotOptimize(lines);
    }
    const auto bytes = static_cast<double>(fs::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    state.counters["display_lines"] = lines;
    state.counters["held_per_byte"] = static_cast<double>(held) / bytes;
    state.counters["ns_per_byte"] = benchmark::Counter(bytes * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}

std::string NoBreakLine(std::int64_t bytes)
{
    return WriteFile("nobreak-" + std::to_string(bytes) + ".txt", std::string(static_cast<std::size_t>(bytes), 'a') + "\r\n");
}

std::string ShortLines()
{
    return WriteFile("short-lines.txt", Words(14'000'000, 1, 48));
}

void BM_ScanNoBreakLine(benchmark::State& state)
{
    PlainScan(state, NoBreakLine(state.range(0)));
}

void BM_WrapNoBreakLine(benchmark::State& state)
{
    LoadAndCount(state, NoBreakLine(state.range(0)));
}

void BM_ScanShortLines(benchmark::State& state)
{
    PlainScan(state, ShortLines());
}

void BM_WrapShortLines(benchmark::State& state)
{
    LoadAndCount(state, ShortLines());
}

// The first paint of a loaded box of 14 MB, whose line count is known: the top 600 pixels.
void BM_FirstPaintOfShortLines(benchmark::State& state)
{
    const std::string path = ShortLines();
    QImage picture(kMemoWidth, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        TMemo memo(&Window());
        memo.resize(kMemoWidth, 100);
        memo.LoadFromFile(path);
        memo.resize(kMemoWidth, memo.LineCount() * 14);
        state.ResumeTiming();
        memo.render(&picture, QPoint(), QRegion(0, 0, kMemoWidth, 600));
    }
}

// 2,000 paragraphs of one line each that wraps onto 19 display lines.
constexpr int kParagraphs = 2000;

std::string Paragraph(int n)
{
    return Words(1700, static_cast<unsigned>(n), 1'000'000);
}

std::vector<QString> Paragraphs()
{
    std::vector<QString> texts;
    for (int n = 0; n < kParagraphs; ++n) {
        const std::string text = Paragraph(n);
        texts.push_back(DecodeWindows1251(std::string_view(text).substr(0, text.size() - 2)));
    }
    return texts;
}

void ReportDisplayLines(benchmark::State& state, int lines)
{
    state.counters["display_lines"] = lines;
    state.counters["us_per_display_line"] =
        benchmark::Counter(lines * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Counted as a box counts its lines.
void BM_ParagraphsShapedOnce(benchmark::State& state)
{
    const std::vector<QString> texts = Paragraphs();
    const QFont font = Window().font();
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const QString& text : texts) {
            TProseText prose;
            prose.AddLine(text);
            lines += prose.RowCount(font, kMemoWidth - 4);
        }
    }
    ReportDisplayLines(state, lines);
}

// Measured by their advance first and wrapped after, as boxes once did.
void BM_ParagraphsShapedTwice(benchmark::State& state)
{
    const std::vector<QString> texts = Paragraphs();
    const QFont font = Window().font();
    const qreal width = kMemoWidth - 4;
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        const QFontMetricsF metrics(font);
        for (const QString& text : texts)
            lines += metrics.horizontalAdvance(text) <= width ? 1 : WrappedLine(text, font, width)->lineCount();
    }
    ReportDisplayLines(state, lines);
}

BENCHMARK(BM_ScanNoBreakLine)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapNoBreakLine)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanShortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintOfShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParagraphsShapedOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParagraphsShapedTwice)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
