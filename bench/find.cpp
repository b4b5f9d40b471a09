// Find in a document of 250,000 chunks, over the document's record as Open fills it: what one
// keystroke of the find bar costs (making the match and finding the first one from the top, for
// a word that only the last chunks hold, for a Cyrillic one, for one that is nowhere and so is
// looked for round the whole document, and for a common one), and counting every match of a
// common word in the slices the bar counts in. Beside them, on the same text: a plain
// case-sensitive scan of the collection's 8-bit bytes (memmem), and Qt's own case-insensitive
// search of the whole text as one string. Last, a keystroke in a shown off-screen window at 200
// and 250,000 chunks, with the slices in which its search goes on, beside a plain scan of the
// collection's bytes.

#include "app/find/DocumentFind.h"
#include "app/find/FindBar.h"
#include "app/Globals.h"
#include "app/window/Form1.h"
#include "document/DocumentSearch.h"
#include "platform/Application.h"
#include "platform/Windows1251.h"

#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kChunks = 250'000;

// The document: the prose of every chunk as its box holds it, and the same prose as the
// collection's bytes, one chunk after another.
struct TBenchDocument {
    TDocument Record;
    std::string Bytes;
    QString Joined;
};

const TBenchDocument& Document250k()
{
    static const TBenchDocument document = [] {
        TBenchDocument made;
        for (int n = 1; n <= kChunks; ++n) {
            std::string prose = "Entry " + std::to_string(n) +
                                ": a glider gun of period 30, found by hand in 1970; it sends a glider south-east\n"
                                "every thirty generations. \xc3\xeb\xb3\xe4\xe5\xf0 \xb3 \xef\xf3\xf8\xea\xe0.";   // "Глідер і пушка."
            if (n > kChunks - 10)
                prose += " Brewing is zymurgy; \xc3\xcb\xb2\xd6\xc8\xcd.";   // "ГЛІЦИН."
            made.Bytes += prose;
            made.Bytes += '\n';
            made.Record.Chunk(n).ProseText = made.Record.ProseBlocks.Keep(n, DecodeWindows1251(prose));
        }
        made.Joined = DecodeWindows1251(made.Bytes);
        return made;
    }();
    return document;
}

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

const char* const kWords[] = {"zymurgy", "\xe3\xeb\xb3\xf6\xe8\xed", "quagmire", "glider"};
const char* const kWordNames[] = {"rare (last chunks)", "rare Cyrillic (last chunks)", "nowhere", "common"};

void BM_Keystroke(benchmark::State& state)
{
    const TBenchDocument& document = Document250k();
    const QString word = DecodeWindows1251(kWords[state.range(0)]);
    for (auto _ : state) {
        const TTextMatch match(word, false);
        benchmark::DoNotOptimize(FindForward(document.Record, match, {1, 0}));
    }
    state.SetLabel(kWordNames[state.range(0)]);
    state.counters["MB_of_text"] = static_cast<double>(document.Joined.size() * 2) / 1e6;
}
BENCHMARK(BM_Keystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PlainScanOfTheBytes(benchmark::State& state)
{
    const TBenchDocument& document = Document250k();
    const char* word = kWords[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(::memmem(document.Bytes.data(), document.Bytes.size(), word, std::strlen(word)));
    state.SetLabel(kWordNames[state.range(0)]);
    state.counters["MB_of_bytes"] = static_cast<double>(document.Bytes.size()) / 1e6;
}
BENCHMARK(BM_PlainScanOfTheBytes)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_QtCaseInsensitiveSearch(benchmark::State& state)
{
    const TBenchDocument& document = Document250k();
    const QString word = DecodeWindows1251(kWords[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.Joined.indexOf(word, 0, Qt::CaseInsensitive));
    state.SetLabel(kWordNames[state.range(0)]);
}
BENCHMARK(BM_QtCaseInsensitiveSearch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The whole count of "glider" (twice in every chunk), in the bar's slices of 8 ms; the longest
// slice is what the window waits at most between two events.
void BM_CountCommonWord(benchmark::State& state)
{
    const TBenchDocument& document = Document250k();
    auto match = std::make_shared<const TTextMatch>(QStringLiteral("glider"), false);
    double longest = 0;
    qsizetype counted = 0;
    int slices = 0;
    for (auto _ : state) {
        TMatchCount count(document.Record, match);
        slices = 0;
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = count.Advance(std::chrono::milliseconds(8));
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++slices;
        }
        counted = count.Counted();
    }
    state.counters["matches"] = static_cast<double>(counted);
    state.counters["slices"] = slices;
    state.counters["longest_slice_ms"] = longest;
}
BENCHMARK(BM_CountCommonWord)->Unit(benchmark::kMillisecond);

void BM_PlainCountOfTheBytes(benchmark::State& state)
{
    const TBenchDocument& document = Document250k();
    const std::string word = "glider";
    std::size_t counted = 0;
    for (auto _ : state) {
        counted = 0;
        const char* at = document.Bytes.data();
        const char* end = at + document.Bytes.size();
        while (const void* found = ::memmem(at, static_cast<std::size_t>(end - at), word.data(), word.size())) {
            ++counted;
            at = static_cast<const char*>(found) + 1;
        }
    }
    state.counters["matches"] = static_cast<double>(counted);
}
BENCHMARK(BM_PlainCountOfTheBytes)->Unit(benchmark::kMillisecond);

// One keystroke of the find bar in a shown off-screen window holding 200 or 250,000 chunks: the
// text changes from a word that only the first chunk holds to one that only the last holds and
// back, so that every keystroke finds, scrolls and marks anew, and every other one searches the
// whole document to its last chunk. The keystroke looks for a few milliseconds itself, up to the
// repaint of the window, and the search goes on in slices from the event loop, each timed up to
// the next repaint; the count of the matches runs later and is not measured. The time is the mean
// of both words up to the match shown. Of the searches to the last chunk: keystroke_median_ms,
// the keystroke itself; longest_slice_median_ms, the longest time the window is busy at once
// (the keystroke or one slice), and longest_slice_max_ms the longest of all;
// to_the_match_median_ms, from the keystroke to the last chunk's match shown. Beside them, as plain_scan_median_ms, a plain scan of the collection's bytes up to
// that last word (memmem), timed between the keystrokes.
void BM_KeystrokeInWindow(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const fs::path collection = BenchFolder() / ("collection-" + std::to_string(chunks) + ".txt");
    std::string bytes;
    for (int n = 1; n <= chunks; ++n)
        bytes += "Entry " + std::to_string(n) + (n == 1 ? ": the aardvark" : n == chunks ? ": zymurgy" : ": a glider")
                 + " gun of period 30, found by hand in 1970.\r\nbo$2bo$3o!\r\n";
    std::ofstream(collection, std::ios::binary) << bytes;
    TForm1 form;
    Form1 = &form;
    AppDir = BenchFolder().string() + "/";
    form.OpenProgress = nullptr;
    form.show();
    form.OpenCollection(collection.string());
    form.find1->trigger();
    QCoreApplication::processEvents();
    const QString words[] = {QStringLiteral("aardvark"), QStringLiteral("zymurgy")};
    std::vector<double> keystrokes;
    std::vector<double> longest;
    std::vector<double> toTheMatch;
    std::vector<double> scans;
    int next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form.FindBar1->Edit()->setText(words[next]);
        form.repaint();
        const double keystroke = Milliseconds(std::chrono::steady_clock::now() - start);
        double slowest = keystroke;
        while (form.Find().Searching()) {
            const auto slice = std::chrono::steady_clock::now();
            QCoreApplication::processEvents();
            form.repaint();
            slowest = std::max(slowest, Milliseconds(std::chrono::steady_clock::now() - slice));
        }
        if (next == 1) {
            keystrokes.push_back(keystroke);
            longest.push_back(slowest);
            toTheMatch.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        next = 1 - next;
        state.PauseTiming();
        const auto scan = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(::memmem(bytes.data(), bytes.size(), "zymurgy", 7));
        scans.push_back(Milliseconds(std::chrono::steady_clock::now() - scan));
        state.ResumeTiming();
    }
    if (!form.Find().Current())
        state.SkipWithError("the word was not found");
    form.close1->trigger();
    Form1 = nullptr;
    state.counters["chunks"] = chunks;
    state.counters["keystroke_median_ms"] = Median(keystrokes);
    state.counters["longest_slice_median_ms"] = Median(longest);
    state.counters["longest_slice_max_ms"] = longest.empty() ? 0 : *std::max_element(longest.begin(), longest.end());
    state.counters["to_the_match_median_ms"] = Median(toTheMatch);
    state.counters["plain_scan_median_ms"] = Median(scans);
}
BENCHMARK(BM_KeystrokeInWindow)
    ->ArgName("chunks")
    ->Arg(200)
    ->Arg(250'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
