#pragma once
// The dense area an engine of StateUniverse holds, one axis at a time. An axis of the rule's
// bounded grid is fixed: the grid's cells from its first one. An unbounded axis follows the
// pattern: it holds the live cells with room around them for what the next generations may
// reach, and is moved and resized, with room to spare so that a growing pattern is not copied
// every step, when they come too near its ends or it has grown much larger than they are. It lies
// within the plane's 32-bit signed coordinates.

#include "life/BoundedGrid.h"
#include "life/StateCell.h"

#include <cstdint>
#include <optional>
#include <span>

namespace life {

struct AreaAxis {
    std::int64_t First = 0;    // the coordinate of the area's first cell on this axis
    std::int64_t Length = 0;   // cells
    bool Fixed = false;        // the grid's axis, never moved
    bool Wraps = false;        // a fixed axis whose ends are joined

    bool operator==(const AreaAxis&) const = default;
};

// The first and last columns and rows that cells lie in; INT64_MAX and INT64_MIN for no cells.
struct CellExtent {
    std::int64_t Left = INT64_MAX, Right = INT64_MIN, Top = INT64_MAX, Bottom = INT64_MIN;
};
CellExtent ExtentOf(std::span<const StateCell> cells);

// The grid's horizontal or vertical axis; nothing when the grid is unbounded that way.
std::optional<AreaAxis> GridAxis(const BoundedGrid& grid, bool horizontal);

// The axis an unbounded axis should become so that cells from `low` to `high` have `reach` cells
// of room on both sides, its first cell and length multiples of `align` (a power of two); the
// axis itself when it already fits and is not much too large. Nothing when the area would leave
// the plane's coordinates.
std::optional<AreaAxis> FittedAxis(const AreaAxis& axis, std::int64_t low, std::int64_t high, std::int64_t reach,
                                   std::int64_t align);

}  // namespace life
