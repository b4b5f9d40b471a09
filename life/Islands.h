#pragma once
// A generation split into islands: groups of live cells that lie within two cells of one another
// (in both directions), so that two islands are at least three cells apart and the cells that
// either one's cells can give birth to in the next generation are not next to the other's.

#include "life/Universe.h"

#include <cstdint>
#include <span>
#include <vector>

namespace life {

struct Island {
    Rect Box;
    std::uint32_t First = 0;   // its cells are Cells[Order[First .. First + Count - 1]]
    std::uint32_t Count = 0;
};

struct Islands {
    std::vector<Island> List;
    std::vector<std::uint32_t> Order;   // indices into the cells, island by island, each in the cells' order
};

// The islands of cells sorted row by row from the top, each row from the west (the order of
// Universe::LiveCells); `islands` keeps its buffers from one call to the next.
void FindIslands(std::span<const Cell> cells, Islands& islands);

}  // namespace life
