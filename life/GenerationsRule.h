#pragma once
// Generations rules: Life-like births and survivals, where a cell that does not survive takes some
// generations to die. State 0 is dead and state 1 alive; a live cell whose count of live
// neighbours is not a survival count goes to state 2, each state from 2 on goes to the next one
// every generation, and the last state, States - 1, goes to 0. Only cells in state 1 count as
// neighbours, and only a cell in state 0 can be born. With 2 states this is a two-state rule.
//
// Text: Golly's survival/birth/states form "345/2/4" (an empty part for no counts, as in "/2/3"),
// the lettered form "B2/S345/C4" (either of B and S first, "C" or "G" before the states, or a bare
// number), a "V" (von Neumann: the four orthogonal neighbours) or "H" (hexagonal: all but the north
// east and south west ones) after the states, and a bounded grid suffix (BoundedGrid.h). The
// names of well-known rules are read too ("Brian's Brain" is /2/3, "Star Wars" 345/2/4).

#include "life/BoundedGrid.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace life {

struct GenerationsRule {
    enum class Neighbourhood : std::uint8_t { Moore, VonNeumann, Hexagonal };

    // Bit n is set when n live neighbours give birth (let a live cell survive), n from 0 to 8;
    // Birth never has bit 0.
    std::uint16_t Birth = 1 << 2;
    std::uint16_t Survival = 0;
    int States = 3;   // 2 to 256
    Neighbourhood Around = Neighbourhood::Moore;
    BoundedGrid Grid;

    bool operator==(const GenerationsRule&) const = default;
};

// Brian's Brain, /2/3.
inline constexpr GenerationsRule BriansBrainRule{};

// Reads the rule; throws RuleError for a text that is not a Generations rule, for births on no
// neighbours, and for the non-totalistic (lettered counts) and MAP forms, which are not run.
GenerationsRule ParseGenerationsRule(std::string_view text);

// Golly's canonical text: survival/birth/states, digits ascending, then "V" or "H" and the grid.
std::string GenerationsRuleText(const GenerationsRule& rule);

// The number of neighbours a cell has: 8, 4 or 6.
int NeighbourCount(GenerationsRule::Neighbourhood around);

}  // namespace life
