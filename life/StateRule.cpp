#include "life/StateRule.h"

#include "life/Rule.h"
#include "life/RuleText.h"

#include <algorithm>

namespace life {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

LifeHistoryRule ParseLifeHistoryRule(std::string_view text)
{
    const std::string_view whole = TrimmedRule(text);
    const auto [ruleText, gridText] = SplitGridSuffix(whole);
    if (!SameLetters(ruleText, "LifeHistory"))
        throw RuleError("The rule \"" + std::string(whole) + "\" is not LifeHistory.");
    return {SizelessAsUnbounded(ParseBoundedGrid(gridText, whole))};
}

std::optional<StateRule> ParseStateRule(std::string_view text)
{
    const std::string_view whole = TrimmedRule(text);
    const std::string_view rule = SplitGridSuffix(whole).Rule;
    if (SameLetters(rule, "LifeHistory"))
        return ParseLifeHistoryRule(whole);
    const bool ranged = rule.size() >= 2 && rule[0] == 'R' && IsDigit(rule[1]);
    const bool fiveNumbers = !rule.empty() && std::count(rule.begin(), rule.end(), ',') == 4 &&
                             std::all_of(rule.begin(), rule.end(), [](char c) { return IsDigit(c) || c == ','; });
    if (ranged || fiveNumbers)
        return ParseLargerThanLifeRule(whole);
    if (std::count(rule.begin(), rule.end(), '/') == 2 || StartsWithLetters(rule, "MAP"))
        return ParseGenerationsRule(whole);
    try {
        return ParseGenerationsRule(whole);   // a rule's name
    } catch (const RuleError&) {
        return std::nullopt;
    }
}

std::string StateRuleText(const StateRule& rule)
{
    struct Text {
        std::string operator()(const GenerationsRule& r) const { return GenerationsRuleText(r); }
        std::string operator()(const LifeHistoryRule& r) const { return "LifeHistory" + BoundedGridText(r.Grid); }
        std::string operator()(const LargerThanLifeRule& r) const { return LargerThanLifeRuleText(r); }
    };
    return std::visit(Text{}, rule);
}

int StateCount(const StateRule& rule)
{
    struct Count {
        int operator()(const GenerationsRule& r) const { return r.States; }
        int operator()(const LifeHistoryRule&) const { return LifeHistoryStates; }
        int operator()(const LargerThanLifeRule& r) const { return r.States; }
    };
    return std::visit(Count{}, rule);
}

const BoundedGrid& GridOf(const StateRule& rule)
{
    return std::visit([](const auto& r) -> const BoundedGrid& { return r.Grid; }, rule);
}

}  // namespace life
