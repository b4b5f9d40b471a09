#pragma once
// Larger than Life rules: Life's birth and survival by thresholds, over a neighbourhood of range
// 1 to 500. A dead cell is born when the number of live cells (state 1) around it lies from
// BirthMin to BirthMax; a live cell survives when it lies from SurvivalMin to SurvivalMax, and
// otherwise, as in Generations rules, goes through the states from 2 to States - 1 and back to 0,
// one a generation. The middle cell counts too when Middle is set.
//
// Text: Golly's "R5,C0,M1,S34..58,B34..45,NM" (range, states with C0 for two, middle, survival,
// birth, neighbourhood: M Moore, the square; N von Neumann, the diamond; C circular, the cells
// nearer to the middle than r + 1/2), or the five numbers "r,bmin,bmax,smin,smax" (Moore, middle
// counted), with a bounded grid suffix (BoundedGrid.h): a torus or a plane, with no shifted or
// twisted edges. A bounded grid is at least twice the range each way (smaller sizes, 0 included,
// are raised to that) and holds at most 100 million cells. Births on no live cells (B0) need a bounded grid.

#include "life/BoundedGrid.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace life {

struct LargerThanLifeRule {
    enum class Neighbourhood : std::uint8_t { Moore, VonNeumann, Circular };

    int Range = 5;
    int States = 2;   // 2 to 256
    bool Middle = true;
    std::uint32_t SurvivalMin = 34;
    std::uint32_t SurvivalMax = 58;
    std::uint32_t BirthMin = 34;
    std::uint32_t BirthMax = 45;
    Neighbourhood Around = Neighbourhood::Moore;
    BoundedGrid Grid;

    bool operator==(const LargerThanLifeRule&) const = default;
};

inline constexpr int MaxRange = 500;
inline constexpr std::uint64_t MaxLargerThanLifeCells = 100000000;

// Reads the rule; throws RuleError.
LargerThanLifeRule ParseLargerThanLifeRule(std::string_view text);

// Golly's canonical text, "R5,C0,M1,S34..58,B34..45,NM" and the grid.
std::string LargerThanLifeRuleText(const LargerThanLifeRule& rule);

// The number of cells in the neighbourhood, the middle one included.
std::uint32_t NeighbourhoodSize(LargerThanLifeRule::Neighbourhood around, int range);

// Whether the cell (dx, dy) from the middle lies in the neighbourhood (the middle itself does).
bool InNeighbourhood(LargerThanLifeRule::Neighbourhood around, int range, int dx, int dy);

}  // namespace life
