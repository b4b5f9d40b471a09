#include "life/LargerThanLifeRule.h"

#include "life/Rule.h"
#include "life/RuleText.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace life {

namespace {

[[noreturn]] void Unreadable(std::string_view text, const std::string& why)
{
    throw RuleError("The Larger than Life rule \"" + std::string(text) + "\" cannot be read: " + why);
}

const std::string kForm = "such a rule reads R5,C0,M1,S34..58,B34..45,NM.";

// The number at the front of `text`, taken off it; nothing when there is none. Values stop
// growing past a billion, far beyond any limit checked.
std::optional<std::uint32_t> Number(std::string_view& text)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        if (value < 1000000000)
            value = value * 10 + static_cast<std::uint32_t>(text.front() - '0');
        text.remove_prefix(1);
    }
    return value;
}

bool Take(std::string_view& text, std::string_view what)
{
    if (text.substr(0, what.size()) != what)
        return false;
    text.remove_prefix(what.size());
    return true;
}

std::uint32_t Field(std::string_view& text, std::string_view letter, std::string_view whole)
{
    if (!Take(text, letter))
        Unreadable(whole, kForm);
    const std::optional<std::uint32_t> value = Number(text);
    if (!value)
        Unreadable(whole, kForm);
    return *value;
}

void Limits(std::string_view& text, std::string_view letter, std::uint32_t& low, std::uint32_t& high,
            std::string_view whole)
{
    low = Field(text, letter, whole);
    high = Field(text, "..", whole);
    if (!Take(text, ","))
        Unreadable(whole, kForm);
}

// The five-number form: range, birth limits, survival limits.
std::optional<LargerThanLifeRule> Numbers(std::string_view text)
{
    std::vector<std::uint32_t> values;
    while (true) {
        const std::optional<std::uint32_t> value = Number(text);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        if (text.empty())
            break;
        if (!Take(text, ","))
            return std::nullopt;
    }
    if (values.size() != 5)
        return std::nullopt;
    LargerThanLifeRule rule;
    rule.Range = static_cast<int>(values[0] > 1000 ? 1000 : values[0]);
    rule.States = 2;
    rule.Middle = true;
    rule.BirthMin = values[1];
    rule.BirthMax = values[2];
    rule.SurvivalMin = values[3];
    rule.SurvivalMax = values[4];
    rule.Around = LargerThanLifeRule::Neighbourhood::Moore;
    return rule;
}

LargerThanLifeRule Fields(std::string_view text, std::string_view whole)
{
    LargerThanLifeRule rule;
    const std::uint32_t range = Field(text, "R", whole);
    rule.Range = static_cast<int>(range > 1000 ? 1000 : range);
    if (!Take(text, ","))
        Unreadable(whole, kForm);
    const std::uint32_t states = Field(text, "C", whole);
    if (states > 256)
        Unreadable(whole, "the number of states (C) must be from 0 to 256.");
    rule.States = states < 2 ? 2 : static_cast<int>(states);
    if (!Take(text, ","))
        Unreadable(whole, kForm);
    const std::uint32_t middle = Field(text, "M", whole);
    if (middle > 1)
        Unreadable(whole, "M (whether the middle cell counts) must be 0 or 1.");
    rule.Middle = middle == 1;
    if (!Take(text, ","))
        Unreadable(whole, kForm);
    Limits(text, "S", rule.SurvivalMin, rule.SurvivalMax, whole);
    Limits(text, "B", rule.BirthMin, rule.BirthMax, whole);
    if (Take(text, "NM"))
        rule.Around = LargerThanLifeRule::Neighbourhood::Moore;
    else if (Take(text, "NN"))
        rule.Around = LargerThanLifeRule::Neighbourhood::VonNeumann;
    else if (Take(text, "NC"))
        rule.Around = LargerThanLifeRule::Neighbourhood::Circular;
    else
        Unreadable(whole, "the neighbourhood must be NM (Moore), NN (von Neumann) or NC (circular).");
    Take(text, ",");
    if (!text.empty())
        Unreadable(whole, kForm);
    return rule;
}

}  // namespace

std::uint32_t NeighbourhoodSize(LargerThanLifeRule::Neighbourhood around, int range)
{
    const auto r = static_cast<std::uint32_t>(range);
    switch (around) {
    case LargerThanLifeRule::Neighbourhood::Moore:
        return (2 * r + 1) * (2 * r + 1);
    case LargerThanLifeRule::Neighbourhood::VonNeumann:
        return 2 * r * (r + 1) + 1;
    case LargerThanLifeRule::Neighbourhood::Circular:
        break;
    }
    std::uint32_t size = 0;
    for (int dy = -range; dy <= range; ++dy)
        for (int dx = -range; dx <= range; ++dx)
            size += InNeighbourhood(around, range, dx, dy);
    return size;
}

bool InNeighbourhood(LargerThanLifeRule::Neighbourhood around, int range, int dx, int dy)
{
    switch (around) {
    case LargerThanLifeRule::Neighbourhood::Moore:
        return std::abs(dx) <= range && std::abs(dy) <= range;
    case LargerThanLifeRule::Neighbourhood::VonNeumann:
        return std::abs(dx) + std::abs(dy) <= range;
    case LargerThanLifeRule::Neighbourhood::Circular:
        break;
    }
    // Nearer than r + 1/2: dx^2 + dy^2 < r^2 + r + 1/4, in whole numbers.
    return dx * dx + dy * dy <= range * range + range;
}

LargerThanLifeRule ParseLargerThanLifeRule(std::string_view text)
{
    const std::string_view whole = TrimmedRule(text);
    const auto [ruleText, gridText] = SplitGridSuffix(whole);
    std::optional<LargerThanLifeRule> numbers = Numbers(ruleText);
    LargerThanLifeRule rule = numbers ? *numbers : Fields(ruleText, whole);
    rule.Grid = ParseBoundedGrid(gridText, whole);
    if (rule.Grid.JoinsEdges())
        throw RuleError("The Larger than Life rule \"" + std::string(whole) +
                        "\" is run on a torus or a plane only, not on a grid with shifted or twisted edges.");

    if (rule.Range < 1)
        Unreadable(whole, "the range (R) must be from 1 to 500.");
    if (rule.Range > MaxRange)
        Unreadable(whole, "the range (R) must be from 1 to 500.");
    const std::uint32_t most = NeighbourhoodSize(rule.Around, rule.Range) - (rule.Middle ? 0 : 1);
    if (rule.SurvivalMin > rule.SurvivalMax || rule.BirthMin > rule.BirthMax)
        Unreadable(whole, "each lower limit must be at most its upper limit.");
    if (rule.SurvivalMax > most || rule.BirthMax > most)
        Unreadable(whole, "the limits must be from 0 to the " + std::to_string(most) +
                              " cells that the neighbourhood counts.");

    if (rule.Grid.Bounded()) {
        // A bounded grid is bounded both ways, at least twice the range across.
        const auto least = static_cast<std::uint32_t>(2 * rule.Range);
        rule.Grid.Width = rule.Grid.Width < least ? least : rule.Grid.Width;
        rule.Grid.Height = rule.Grid.Height < least ? least : rule.Grid.Height;
        if (std::uint64_t{rule.Grid.Width} * rule.Grid.Height > MaxLargerThanLifeCells)
            Unreadable(whole, "a bounded grid holds at most 100 million cells.");
    } else if (rule.BirthMin == 0) {
        throw RuleError("The Larger than Life rule \"" + std::string(whole) +
                        "\" has birth on no live cells (B0), which needs a bounded grid such as :T500,500.");
    }
    return rule;
}

std::string LargerThanLifeRuleText(const LargerThanLifeRule& rule)
{
    static constexpr char kLetters[] = {'M', 'N', 'C'};
    return "R" + std::to_string(rule.Range) + ",C" + std::to_string(rule.States == 2 ? 0 : rule.States) + ",M" +
           (rule.Middle ? "1" : "0") + ",S" + std::to_string(rule.SurvivalMin) + ".." +
           std::to_string(rule.SurvivalMax) + ",B" + std::to_string(rule.BirthMin) + ".." +
           std::to_string(rule.BirthMax) + ",N" + kLetters[static_cast<int>(rule.Around)] +
           BoundedGridText(rule.Grid);
}

}  // namespace life
