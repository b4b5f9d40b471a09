// The pattern readers against their floors, measured in the same run: decoding a dense random
// 800 x 800 pattern as RLE and as a Life 1.05 picture beside reading the same bytes with the
// line reader alone, and beside the cells' own share (storing every live run of it); a
// run of the largest count beside a run of one; a pattern far taller than 800 rows, whose rows
// past row 800 are long runs, beside reading its bytes; and the transfer of an 800 x 800 board
// onto a new view.

#include "app/Globals.h"
#include "app/window/TransferGrid.h"
#include "components/CellDraw.h"
#include "document/LoadPattern.h"
#include "document/ReadLife105.h"
#include "document/ReadRle.h"
#include "platform/Application.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Side = 800;

std::string Folder;

std::string Write(const std::string& name, const std::string& bytes)
{
    const std::string path = Folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Half the cells live, at random but the same in every run.
std::vector<std::vector<bool>> RandomCells()
{
    std::mt19937 random(1234);
    std::vector<std::vector<bool>> rows(Side, std::vector<bool>(Side));
    for (auto& row : rows)
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = (random() & 1) != 0;
    return rows;
}

// RLE as pattern collections write it: counted runs, lines of at most 70 characters.
std::string RleText(const std::vector<std::vector<bool>>& rows)
{
    std::string text = "x = 800, y = 800, rule = B3/S23\r\n";
    std::string line;
    auto put = [&](const std::string& item) {
        if (line.size() + item.size() > 70) {
            text += line + "\r\n";
            line.clear();
        }
        line += item;
    };
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const auto& row = rows[y];
        for (std::size_t x = 0; x < row.size();) {
            std::size_t end = x;
            while (end < row.size() && row[end] == row[x])
                ++end;
            const std::size_t run = end - x;
            put((run > 1 ? std::to_string(run) : "") + (row[x] ? "o" : "b"));
            x = end;
        }
        put(y + 1 < rows.size() ? "$" : "!");
    }
    return text + line + "\r\n";
}

std::string Life105Text(const std::vector<std::vector<bool>>& rows)
{
    std::string text = "#Life 1.05\r\n#N\r\n#P -400 -400\r\n";
    for (const auto& row : rows) {
        for (const bool live : row)
            text += live ? '*' : '.';
        text += "\r\n";
    }
    return text;
}

// 100,000 rows of a run across the grid's whole width and one past it, 70 characters a line.
std::string TallRleText()
{
    std::string text;
    for (int row = 0; row < 10'000; ++row)
        text += "799b2o$799b2o$799b2o$799b2o$799b2o$799b2o$799b2o$799b2o$799b2o$799b2o$\r\n";
    return text + "!\r\n";
}

std::string RlePath, Life105Path, HugeRunPath, OneRunPath, TallRlePath;

// The floor: the same bytes through the line reader and nothing else.
void BM_ReadLinesOnly(benchmark::State& state, const std::string* path)
{
    std::string_view line;
    for (auto _ : state) {
        TTextReader file(*path);
        std::size_t bytes = 0;
        while (file.NextLine(line))
            bytes += line.size();
        file.Close();
        benchmark::DoNotOptimize(bytes);
    }
}

// The cells' own share of reading a full 800 x 800 picture: every live run of the picture, held
// in memory row after row as a reader meets it, stored into the pattern's cells.
void BM_StoreEveryRun(benchmark::State& state)
{
    std::vector<TCellRun> runs;
    const auto rows = RandomCells();
    for (int y = 1; y <= Side; ++y)
        for (int x = 1; x <= Side; ++x)
            if (rows[y - 1][x - 1]) {
                if (!runs.empty() && runs.back().Y == y && runs.back().X + static_cast<int>(runs.back().Length) == x)
                    ++runs.back().Length;
                else
                    runs.push_back({y, x, 1});
            }
    for (auto _ : state) {
        TPatternBuilder cells(kPatternMemoryLimit);
        for (const TCellRun& run : runs)
            cells.Add(run.Y, run.X, run.Length);
        benchmark::DoNotOptimize(cells.Finish({Side, Side}));
    }
}

// A reader's own pass: open, decode every line into the pattern's cells, close; no view.
void BM_Decode(benchmark::State& state, const std::string* path, TPattern (*decode)(TTextReader&, std::size_t))
{
    for (auto _ : state) {
        TTextReader file(*path);
        benchmark::DoNotOptimize(decode(file, kPatternMemoryLimit));
        file.Close();
    }
}

// The transfer onto a new view, 801 x 801 copied cells; creating the view is not timed.
void BM_Transfer(benchmark::State& state, bool randomCells)
{
    TPatternBuilder cells(kPatternMemoryLimit);
    if (randomCells) {
        const auto rows = RandomCells();
        for (int y = 1; y <= Side; ++y)
            for (int x = 1; x <= Side; ++x)
                if (rows[y - 1][x - 1])
                    cells.Add(y, x, 1);
    }
    const TPattern pattern = cells.Finish({Side, Side});
    BoardViews.assign(2, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        delete BoardViews[1];
        BoardViews[1] = new TCellDraw(nullptr);
        BoardViews[1]->resize(0, 0);
        state.ResumeTiming();
        TransferGrid(*BoardViews[1], pattern);
    }
    delete BoardViews[1];
    BoardViews.clear();
}

} // namespace

int main(int argc, char** argv)
{
    SetQtEnvironment(TScreen::Offscreen);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::string pattern = (std::filesystem::temp_directory_path() / "gridscribe-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    Folder = pattern;
    const auto rows = RandomCells();
    RlePath = Write("rle.lif", RleText(rows));
    Life105Path = Write("life105.lif", Life105Text(rows));
    HugeRunPath = Write("huge.lif", "2147483647o!\r\n");
    OneRunPath = Write("one.lif", "o!\r\n");
    TallRlePath = Write("tall.lif", TallRleText());

    benchmark::RegisterBenchmark("Rle800/floor_read_lines", BM_ReadLinesOnly, &RlePath)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Rle800/DecodeRle", BM_Decode, &RlePath, DecodeRle)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Life105_800/floor_read_lines", BM_ReadLinesOnly, &Life105Path)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Life105_800/DecodeLife105", BM_Decode, &Life105Path, DecodeLife105)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Cells800/floor_store_every_run", BM_StoreEveryRun)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RunOfOne/DecodeRle", BM_Decode, &OneRunPath, DecodeRle)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RunOf2147483647/DecodeRle", BM_Decode, &HugeRunPath, DecodeRle)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TallRle/floor_read_lines", BM_ReadLinesOnly, &TallRlePath)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TallRle/DecodeRle", BM_Decode, &TallRlePath, DecodeRle)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Transfer800/empty_grid", BM_Transfer, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Transfer800/random_half_live", BM_Transfer, true)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::filesystem::remove_all(Folder);
    return 0;
}
