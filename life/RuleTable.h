#pragma once
// The full transition of a two-state rule as a lookup over the 512 neighbourhoods of a cell, for
// engines that build their own tables from a rule and for checking one against another.

#include "life/Rule.h"

#include <array>
#include <cstdint>

namespace life {

// Entry i is 1 when the cell at the centre of neighbourhood i lives in the next generation, 0
// when it is dead. Bit 3 * row + column of i is the cell in that row and column of the 3 x 3
// neighbourhood, rows from the north and columns from the west: bit 0 north-west, 1 north,
// 2 north-east, 3 west, 4 the cell itself, 5 east, 6 south-west, 7 south, 8 south-east.
//
// This is the rule itself, B0 included; the grid plays no part. An engine that cannot hold an
// infinite pattern steps a rule with B0 as the rules of RulesToStep (B0Rules.h).
using Transitions = std::array<std::uint8_t, 512>;
Transitions TransitionTable(const Rule& rule);

// The eight neighbours of neighbourhood `index` in the order of ShapeOf (Hensel.h).
constexpr unsigned NeighboursOf(unsigned index)
{
    return (index & 0xF) | ((index >> 5) << 4);
}

// The isotropic rule whose transitions these are, read at one neighbourhood of each shape; the
// grid is the unbounded plane. Only meaningful for a table whose entries agree on each shape.
Rule RuleOfTable(const Transitions& table);

}  // namespace life
