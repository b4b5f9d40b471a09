#include "document/Grid.h"

#include "document/Pattern.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

#include <cstring>

std::int32_t Grid[kGridSize][kGridSize];
int GridUsedColumns = 0;

static_assert(sizeof(Grid) == 2'560'000, "the grid is one block of 800 x 800 32-bit cells");

void ClearGrid()
{
    std::memset(Grid, 0, static_cast<std::size_t>(GridUsedColumns) * sizeof(Grid[0]));
    GridUsedColumns = 0;
}

TPattern GridPattern(TFigures figures)
{
    TPattern pattern;
    pattern.Figures = figures;
    // Only the used columns can hold a live cell; the bitmap covers columns and rows from 1 to the
    // last that may.
    const int lastColumn = static_cast<int>(std::min<std::int64_t>({std::int64_t{figures.Width} + 1, kGridSize, GridUsedColumns}));
    const int lastRow = static_cast<int>(std::min<std::int64_t>(std::int64_t{figures.Height} + 1, kGridSize));
    if (lastColumn < 1 || lastRow < 1)
        return pattern;
    life::CellRows& live = pattern.Live;
    live.Area = {1, 1, lastColumn, lastRow};
    live.WordsPerRow = (static_cast<std::size_t>(lastColumn) + 63) / 64;
    live.Bits.assign(live.WordsPerRow * static_cast<std::size_t>(lastRow), 0);
    for (int x = 1; x <= lastColumn; ++x)
        for (int y = 1; y <= lastRow; ++y)
            if (Grid[x - 1][y - 1] != 0)
                live.Bits[static_cast<std::size_t>(y - 1) * live.WordsPerRow + static_cast<std::size_t>(x - 1) / 64] |=
                    std::uint64_t{1} << ((x - 1) % 64);
    return pattern;
}

std::vector<life::Cell> TPattern::CellsWithin(int columns, int rows) const
{
    std::vector<life::Cell> cells;
    ForEachCell([&](const life::Cell& cell) {
        if (cell.X < columns && cell.Y < rows)
            cells.push_back(cell);
    });
    return cells;
}

std::optional<TPattern> ReadPatternFile(const std::string& fileName, TFigures (*decode)(TTextReader&))
{
    if (!FileExists(fileName))
        return std::nullopt;
    TTextReader file(fileName);
    return ReadPatternFile(file, decode);
}

TPattern ReadPatternFile(TTextReader& file, TFigures (*decode)(TTextReader&))
{
    ClearGrid();
    const TFigures figures = decode(file);
    TPattern pattern = GridPattern(figures);
    file.Close();
    return pattern;
}
