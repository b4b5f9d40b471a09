#include "life/RuleTable.h"

#include "life/Hensel.h"

namespace life {

Transitions TransitionTable(const Rule& rule)
{
    Transitions table{};
    for (unsigned index = 0; index < 512; ++index) {
        const unsigned neighbours = NeighboursOf(index);
        const int count = __builtin_popcount(neighbours);
        const int shape = ShapeOf(neighbours);
        const bool alive = index >> 4 & 1;
        const std::uint16_t counts = alive ? rule.Survival : rule.Birth;
        const std::uint64_t shapes = alive ? rule.SurvivalShapes : rule.BirthShapes;
        table[index] = ((counts >> count) & 1) || ((shapes >> shape) & 1);
    }
    return table;
}

Rule RuleOfTable(const Transitions& table)
{
    Rule rule{0, 0, 0, 0, {}};
    bool seen[ShapeCount] = {};
    for (unsigned index = 0; index < 512; ++index) {
        if (index >> 4 & 1)
            continue;
        const unsigned neighbours = NeighboursOf(index);
        const int shape = ShapeOf(neighbours);
        if (seen[shape])
            continue;
        seen[shape] = true;
        if (table[index])
            rule.BirthShapes |= std::uint64_t{1} << shape;
        if (table[index | 16])
            rule.SurvivalShapes |= std::uint64_t{1} << shape;
    }
    return Canonical(rule);
}

}  // namespace life
