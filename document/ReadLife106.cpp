// ReadLife106: Life 1.06 text, one live cell a line as its column and row ("-1 0"), in any order;
// a cell given twice is one cell, and a line of any other shape is skipped. The pattern's top
// left cell lands in column 1 and row 1, and the board has one empty column and row on each side:
// the figures are the pattern's width and height.

#include "document/ReadLife106.h"

#include "document/RunLines.h"
#include "platform/TextFile.h"

#include <string>
#include <string_view>
#include <vector>

TPattern DecodeLife106(TTextReader& file, std::size_t memoryLimit)
{
    std::vector<TOffset> cells;
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    std::string_view line;
    while (file.NextLine(line)) {
        const std::optional<TOffset> cell = CoordinatesOf(line);
        if (!cell)
            continue;
        if ((cells.size() + 1) * sizeof(TOffset) > memoryLimit)
            throw TPatternTooLarge("The pattern is too large to hold: its cells need more than "
                                   + std::to_string(memoryLimit >> 20) + " MiB.");
        cells.push_back(*cell);
        left = std::min(left, cell->X);
        top = std::min(top, cell->Y);
        right = std::max(right, cell->X);
        bottom = std::max(bottom, cell->Y);
    }
    TPattern pattern;
    if (cells.empty())
        return pattern;
    std::vector<TCellRun> runs;
    runs.reserve(cells.size());
    for (const TOffset& cell : cells)
        if (const std::optional<TCellRun> run = RunOnBoards(cell.Y - top + 1, cell.X - left + 1, 1))
            runs.push_back(*run);
    std::vector<TOffset>().swap(cells);
    // Coordinates stop short of 2^30 from 0, so every cell's column and row is an Integer.
    pattern.Figures = {static_cast<std::int32_t>(bottom - top + 1), static_cast<std::int32_t>(right - left + 1)};
    pattern.Live = CellsOfRuns(std::move(runs), memoryLimit);
    return pattern;
}

std::optional<TPattern> ReadLife106(const std::string& fileName, std::size_t memoryLimit)
{
    return ReadPatternFile(fileName, DecodeLife106, memoryLimit);
}
