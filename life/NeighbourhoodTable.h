#pragma once
// A rule as a table: the next state of a cell for each of the 512 ways its 3 x 3 neighbourhood
// can be. The quadtree evaluates every rule through this table alone, so that a new kind of rule
// needs nothing but a new way to fill it.

#include "life/Rule.h"

#include <array>
#include <cstdint>

namespace life {

// Entry n is 1 when the cell lives in the next generation, 0 when not. Bit 3 * r + c of n is the
// cell in row r, column c of the neighbourhood (r and c 0 to 2, from the north west), so bit 4 is
// the cell itself.
using NeighbourhoodTable = std::array<std::uint8_t, 512>;

NeighbourhoodTable MakeNeighbourhoodTable(const Rule& rule);

}  // namespace life
