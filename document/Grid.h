#pragma once
// Grid: the one work area the pattern readers decode into, and the steps every read shares:
// clear it, store cells under one bounds rule, and take the decoded pattern from it.

#include "document/Pattern.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

class TTextReader;

constexpr int kGridSize = 800;

// The cell of column x and row y (both 1 to 800) is Grid[x - 1][y - 1]: column first, so the
// 800 cells of one column lie together. One fixed block for the whole run, zero at start and
// reused by every read.
extern std::int32_t Grid[kGridSize][kGridSize];

// The columns 1 to GridUsedColumns are the only ones a store may have made other than 0 since
// the grid was last cleared.
extern int GridUsedColumns;

// Sets all cells to 0. Only the used columns are written: the others hold 0 already, and a
// document of thousands of small patterns would otherwise spend most of its reading time here.
void ClearGrid();

// The bounds rule: a cell is stored only when its column and its row both lie in 1 to 800. Any
// other store is dropped; the reader's positions go on counting as if it had been stored.
constexpr bool InGrid(std::int64_t column, std::int64_t row)
{
    return column >= 1 && column <= kGridSize && row >= 1 && row <= kGridSize;
}

inline void StoreCell(std::int64_t column, std::int64_t row, std::int32_t value)
{
    if (InGrid(column, row)) {
        Grid[column - 1][row - 1] = value;
        if (value != 0 && column > GridUsedColumns)
            GridUsedColumns = static_cast<int>(column);
    }
}

// Stores value into `count` cells of `row` from `column` on. Only the part of the run inside
// the grid is visited, so a run costs at most 800 stores whatever its count.
inline void StoreRun(std::int64_t column, std::int64_t row, std::int64_t count, std::int32_t value)
{
    if (!InGrid(1, row))
        return;
    const std::int64_t last = std::min<std::int64_t>(column + count - 1, kGridSize);
    const std::int64_t first = std::max<std::int64_t>(column, 1);
    for (std::int64_t x = first; x <= last; ++x)
        Grid[x - 1][row - 1] = value;
    if (value != 0 && last >= first && last > GridUsedColumns)
        GridUsedColumns = static_cast<int>(last);
}

// Positions, counts and figures are non-negative 32-bit Integers. Sums that would pass
// 2147483647 stay there instead of overflowing: such a pattern is far larger than any board the
// view can show, so nothing visible depends on the exact figure.
constexpr std::int32_t kMaxInteger = std::numeric_limits<std::int32_t>::max();

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{a} + b, kMaxInteger));
}


// The decoded cells, taken from the grid for the chunk's record: every live cell of columns 1 to
// W + 1 and rows 1 to H + 1 inside the grid, the part of the grid a board of W + 2 by H + 2 cells
// covers, row by row.
TPattern GridPattern(TFigures figures);

// The course of every read: nothing when the file is missing; otherwise open it, clear the
// grid, decode it with `decode`, and close the file, giving the pattern decoded.
// A failing open, read or close raises EInOutError.
std::optional<TPattern> ReadPatternFile(const std::string& fileName, TFigures (*decode)(TTextReader&));
// The same for a file already open, read from where it stands to its end and closed.
TPattern ReadPatternFile(TTextReader& file, TFigures (*decode)(TTextReader&));
