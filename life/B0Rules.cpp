#include "life/B0Rules.h"

#include "life/RuleTable.h"

namespace life {

SteppedRules RulesToStep(const Rule& rule)
{
    const Transitions table = TransitionTable(rule);
    if (!table[0])
        return {rule, rule};
    // Inverted: the next state's complement. Reversed: the rule seen from the complement of the
    // neighbourhood (all nine bits flipped, which is index 511 - i).
    Transitions inverted{}, reversed{}, dual{};
    for (unsigned index = 0; index < 512; ++index) {
        inverted[index] = !table[index];
        reversed[index] = table[511 - index];
        dual[index] = !table[511 - index];
    }
    const bool survivesOnEight = table[511];
    Rule even = RuleOfTable(survivesOnEight ? dual : inverted);
    Rule odd = RuleOfTable(survivesOnEight ? dual : reversed);
    even.Bounds = odd.Bounds = rule.Bounds;
    return {even, odd};
}

}  // namespace life
