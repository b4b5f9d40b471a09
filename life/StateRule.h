#pragma once
// The rules of more than two states that StateUniverse runs, in one type: Generations rules,
// LifeHistory and Larger than Life, each with its bounded grid.
//
// LifeHistory is Conway's Life with bookkeeping, seven states: 0 off, 1 on, 2 off but once on
// (the history), 3 marked on, 4 marked off, 5 the start, on (once off it is a marked off cell),
// 6 a boundary cell, which never changes. States 1, 3 and 5 are on and count as neighbours; an
// on cell that touches a boundary cell goes off. A mark never goes away: a marked cell is 3 when
// on and 4 when off. Its text is "LifeHistory" with a bounded grid suffix (BoundedGrid.h).

#include "life/BoundedGrid.h"
#include "life/GenerationsRule.h"
#include "life/LargerThanLifeRule.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace life {

struct LifeHistoryRule {
    BoundedGrid Grid;

    bool operator==(const LifeHistoryRule&) const = default;
};

inline constexpr int LifeHistoryStates = 7;

using StateRule = std::variant<GenerationsRule, LifeHistoryRule, LargerThanLifeRule>;

// Reads "LifeHistory" (in any case) with its grid suffix; throws RuleError for other texts.
LifeHistoryRule ParseLifeHistoryRule(std::string_view text);

// The rule of the family that the text is written in: "LifeHistory...", a Larger than Life rule
// ("R..." or five numbers), or a Generations rule (three parts between slashes, "MAP...", or a
// Generations rule's name). Nothing for a text of none of them, such as a two-state "B3/S23";
// RuleError for a text of one of them that cannot be read or is not run.
std::optional<StateRule> ParseStateRule(std::string_view text);

// Golly's canonical text of the rule.
std::string StateRuleText(const StateRule& rule);

// The number of states, 0 to States - 1.
int StateCount(const StateRule& rule);

const BoundedGrid& GridOf(const StateRule& rule);

}  // namespace life
