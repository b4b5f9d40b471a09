#include "life/StateArea.h"

#include <algorithm>
#include <cstdint>

namespace life {

std::optional<AreaAxis> GridAxis(const BoundedGrid& grid, bool horizontal)
{
    const std::uint32_t size = horizontal ? grid.Width : grid.Height;
    if (!grid.Bounded() || size == 0)
        return std::nullopt;
    return AreaAxis{horizontal ? grid.Left() : grid.Top(), size, true, grid.PlainTorus()};
}

std::optional<AreaAxis> FittedAxis(const AreaAxis& axis, std::int64_t low, std::int64_t high, std::int64_t reach,
                                   std::int64_t align)
{
    const std::int64_t needed = high - low + 1 + 2 * reach;
    const bool fits = axis.Length > 0 && low - reach >= axis.First && high + reach < axis.First + axis.Length;
    // Much too large: more than four times what is needed, and more than a few alignments.
    const bool wasteful = axis.Length > 4 * needed && axis.Length > 8 * align;
    if (fits && !wasteful)
        return axis;
    // Room for the pattern to grow by half its size again before the next move.
    const std::int64_t spare = reach + align + (high - low + 1) / 2;
    const std::int64_t first = (low - spare) & ~(align - 1);
    const std::int64_t last = ((high + spare + align) & ~(align - 1)) - 1;
    if (first < INT32_MIN || last > INT32_MAX)
        return std::nullopt;
    return AreaAxis{first, last - first + 1, false, false};
}

CellExtent ExtentOf(std::span<const StateCell> cells)
{
    CellExtent extent;
    for (const StateCell& cell : cells) {
        extent.Left = std::min<std::int64_t>(extent.Left, cell.X);
        extent.Right = std::max<std::int64_t>(extent.Right, cell.X);
        extent.Top = std::min<std::int64_t>(extent.Top, cell.Y);
        extent.Bottom = std::max<std::int64_t>(extent.Bottom, cell.Y);
    }
    return extent;
}

}  // namespace life
