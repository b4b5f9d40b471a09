#pragma once
// What the engines of a dense area (LargerThanLifeEngine, PlaneEngine) share: the area's axes
// (StateArea.h), the box of its cells not in state 0, and how the unbounded axes follow that box.
// An engine keeps its cells in its own layout and reshapes it when the axes change.

#include "life/StateArea.h"
#include "life/StateEngine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace life {

class AreaEngine : public StateEngine {
public:
    Rect BoundingBox() const final;

protected:
    // The room an unbounded axis keeps beyond the pattern, and the multiple of cells its first
    // cell and length are (FittedAxis).
    struct Room {
        std::int64_t Reach = 0, Align = 1;
    };

    AreaEngine(Room across, Room down);

    // The area becomes `columns` x `rows`, the cells that lie in both staying, the box moved with
    // them. Throws PatternTooLarge when the new area needs more than `budget`.
    virtual void Reshape(const AreaAxis& columns, const AreaAxis& rows, std::size_t budget) = 0;

    // Load's area, empty: the grid's axes, and on an unbounded axis the cells with room around
    // them. Throws PatternTooLarge for cells at the edge of the plane or beyond the budget.
    void LoadArea(const BoundedGrid& grid, std::span<const StateCell> cells, std::size_t budget);
    // Moves and resizes the unbounded axes to give the box room before a step. Throws
    // PatternTooLarge when they would leave the plane or need more than the budget.
    void FitToPattern(std::size_t budget);

    // Widens the box to hold cells `low` to `high` of `row`, once empty_ was set for a new
    // measure; rows come from the top down.
    void Include(std::ptrdiff_t row, std::ptrdiff_t low, std::ptrdiff_t high)
    {
        if (empty_) {
            empty_ = false;
            left_ = low;
            right_ = high;
            top_ = row;
        }
        left_ = std::min(left_, low);
        right_ = std::max(right_, high);
        bottom_ = row;
    }

    // Where a ReadRow of `count` cells of row `y` from column `x` meets the box, in the area's
    // coordinates; nothing when it does not.
    struct BoxRow {
        std::int64_t Row, First, Last;
    };
    std::optional<BoxRow> RowInBox(std::int64_t x, std::int64_t y, std::size_t count) const;

    AreaAxis columns_, rows_;
    // The box of the cells not in state 0, in area coordinates.
    bool empty_ = true;
    std::ptrdiff_t left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;

private:
    Room across_, down_;
};

}  // namespace life
