#include "life/GenerationsRule.h"

#include "life/Rule.h"
#include "life/RuleText.h"

#include <array>
#include <optional>
#include <utility>

namespace life {

namespace {

[[noreturn]] void Unreadable(std::string_view text, const std::string& why)
{
    throw RuleError("The Generations rule \"" + std::string(text) + "\" cannot be read: " + why);
}

const std::string kForm = "such a rule reads 345/2/4 (survival/birth/states) or B2/S345/C4.";

// Well-known rules by name, compared without case, blanks or punctuation.
struct NamedRule {
    const char* Name;
    const char* Text;
};
constexpr std::array<NamedRule, 14> kNamedRules{{
    {"banners", "2367/3457/5"},
    {"bloomerang", "234/34678/24"},
    {"briansbrain", "/2/3"},
    {"caterpillars", "124567/378/4"},
    {"cooties", "23/2/8"},
    {"fireworks", "2/13/21"},
    {"frogs", "12/34/3"},
    {"lava", "12345/45678/8"},
    {"lines", "012345/458/3"},
    {"livingontheedge", "345/3/6"},
    {"starwars", "345/2/4"},
    {"sticks", "3456/2/6"},
    {"transers", "345/26/5"},
    {"xtasy", "1456/2356/16"},
}};

std::optional<std::string_view> Named(std::string_view text)
{
    std::string key;
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += LowerLetter(c);
    for (const NamedRule& named : kNamedRules)
        if (key == named.Name)
            return named.Text;
    return std::nullopt;
}

// The counts of one part as a mask, each at most `most`.
std::uint16_t Counts(std::string_view digits, int most, std::string_view text)
{
    std::uint16_t mask = 0;
    for (const char c : digits) {
        if ((c >= 'a' && c <= 'z') || c == '-')
            Unreadable(text, "non-totalistic Generations rules (letters after the counts) are not run.");
        if (c < '0' || c > '9')
            Unreadable(text, kForm);
        if (c - '0' > most)
            Unreadable(text, "a count of " + std::string(1, c) + " neighbours is more than the " +
                                 std::to_string(most) + " a cell has.");
        mask |= static_cast<std::uint16_t>(1 << (c - '0'));
    }
    return mask;
}

GenerationsRule Parse(std::string_view text, std::string_view whole)
{
    const auto [ruleText, gridText] = SplitGridSuffix(text);
    GenerationsRule rule;
    rule.Grid = SizelessAsUnbounded(ParseBoundedGrid(gridText, whole));
    if (StartsWithLetters(ruleText, "MAP"))
        Unreadable(whole, "MAP rules are not run.");

    const std::size_t first = ruleText.find('/');
    const std::size_t second = first == std::string_view::npos ? first : ruleText.find('/', first + 1);
    if (second == std::string_view::npos || ruleText.find('/', second + 1) != std::string_view::npos)
        Unreadable(whole, kForm);
    std::string_view one = ruleText.substr(0, first);
    std::string_view two = ruleText.substr(first + 1, second - first - 1);
    std::string_view states = ruleText.substr(second + 1);

    if (!states.empty() && (states.back() == 'V' || states.back() == 'v')) {
        rule.Around = GenerationsRule::Neighbourhood::VonNeumann;
        states.remove_suffix(1);
    } else if (!states.empty() && (states.back() == 'H' || states.back() == 'h')) {
        rule.Around = GenerationsRule::Neighbourhood::Hexagonal;
        states.remove_suffix(1);
    }

    // Lettered parts name themselves; bare ones are survival first.
    const auto letter = [](std::string_view part) { return part.empty() ? '\0' : LowerLetter(part.front()); };
    std::string_view survival = one;
    std::string_view birth = two;
    if (letter(one) == 'b' || letter(one) == 's') {
        if (!((letter(one) == 'b' && letter(two) == 's') || (letter(one) == 's' && letter(two) == 'b')))
            Unreadable(whole, kForm);
        if (letter(one) == 'b')
            std::swap(one, two);
        survival = one.substr(1);
        birth = two.substr(1);
        if (letter(states) == 'c' || letter(states) == 'g')
            states.remove_prefix(1);
    }
    if (states.empty())
        Unreadable(whole, "the number of states (2 to 256) is missing.");
    int count = 0;
    for (const char c : states) {
        if (c < '0' || c > '9')
            Unreadable(whole, kForm);
        count = count * 10 + (c - '0');
        if (count > 256)
            Unreadable(whole, "a rule has at most 256 states.");
    }
    if (count < 2)
        Unreadable(whole, "a rule has at least 2 states.");
    rule.States = count;

    const int most = NeighbourCount(rule.Around);
    rule.Survival = Counts(survival, most, whole);
    rule.Birth = Counts(birth, most, whole);
    if (rule.Birth & 1)
        throw RuleError("The Generations rule \"" + std::string(whole) +
                        "\" has birth on no live neighbours (B0), which is not run.");
    return rule;
}

}  // namespace

int NeighbourCount(GenerationsRule::Neighbourhood around)
{
    switch (around) {
    case GenerationsRule::Neighbourhood::VonNeumann:
        return 4;
    case GenerationsRule::Neighbourhood::Hexagonal:
        return 6;
    case GenerationsRule::Neighbourhood::Moore:
        break;
    }
    return 8;
}

GenerationsRule ParseGenerationsRule(std::string_view text)
{
    const std::string_view rule = TrimmedRule(text);
    if (const std::optional<std::string_view> named = Named(rule))
        return Parse(*named, rule);
    return Parse(rule, rule);
}

std::string GenerationsRuleText(const GenerationsRule& rule)
{
    std::string text;
    const auto counts = [&](std::uint16_t mask) {
        for (int n = 0; n <= 8; ++n)
            if (mask & (1 << n))
                text += static_cast<char>('0' + n);
    };
    counts(rule.Survival);
    text += '/';
    counts(rule.Birth);
    text += '/' + std::to_string(rule.States);
    if (rule.Around == GenerationsRule::Neighbourhood::VonNeumann)
        text += 'V';
    else if (rule.Around == GenerationsRule::Neighbourhood::Hexagonal)
        text += 'H';
    return text + BoundedGridText(rule.Grid);
}

}  // namespace life
