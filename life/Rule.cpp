#include "life/Rule.h"

#include <optional>
#include <utility>

namespace life {

namespace {

// The digits of one part as a mask; nothing when a character is not a digit 0 to 8.
std::optional<std::uint16_t> Counts(std::string_view digits)
{
    std::uint16_t mask = 0;
    for (const char c : digits) {
        if (c < '0' || c > '8')
            return std::nullopt;
        mask |= static_cast<std::uint16_t>(1 << (c - '0'));
    }
    return mask;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void Unreadable(std::string_view text)
{
    throw RuleError("The rule \"" + std::string(text) +
                    "\" cannot be read: write it as B3/S23 (birth and survival counts 0 to 8) or 23/3.");
}

}  // namespace

Rule ParseRule(std::string_view text)
{
    const std::string_view rule = Trimmed(text);
    const std::size_t slash = rule.find('/');
    if (slash == std::string_view::npos || rule.find('/', slash + 1) != std::string_view::npos)
        Unreadable(text);
    std::string_view first = rule.substr(0, slash);
    std::string_view second = rule.substr(slash + 1);

    std::optional<std::uint16_t> birth;
    std::optional<std::uint16_t> survival;
    const bool lettered = !first.empty() && (Lower(first[0]) == 'b' || Lower(first[0]) == 's');
    if (lettered) {
        if (second.empty() || Lower(second[0]) == Lower(first[0]) ||
            (Lower(second[0]) != 'b' && Lower(second[0]) != 's'))
            Unreadable(text);
        if (Lower(first[0]) == 's')
            std::swap(first, second);
        birth = Counts(first.substr(1));
        survival = Counts(second.substr(1));
    } else {
        survival = Counts(first);
        birth = Counts(second);
    }
    if (!birth || !survival)
        Unreadable(text);
    if (*birth & 1)
        throw RuleError("The rule \"" + std::string(rule) +
                        "\" has B0 (birth on cells without live neighbours), which would fill the "
                        "whole unbounded plane; rules with B0 are not run.");
    return Rule{*birth, *survival};
}

std::string RuleText(const Rule& rule)
{
    std::string text = "B";
    for (int n = 0; n <= 8; ++n)
        if (rule.Birth & (1 << n))
            text += static_cast<char>('0' + n);
    text += "/S";
    for (int n = 0; n <= 8; ++n)
        if (rule.Survival & (1 << n))
            text += static_cast<char>('0' + n);
    return text;
}

}  // namespace life
