#include "document/GenerationsRule.h"

#include <array>
#include <cctype>

namespace {

bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A count of states of at most three digits, 3 to 256.
std::optional<int> StateCount(std::string_view digits)
{
    if (digits.empty() || digits.size() > 3 || !AllDigits(digits))
        return std::nullopt;
    int count = 0;
    for (const char c : digits)
        count = count * 10 + (c - '0');
    if (count < 3 || count > 256)
        return std::nullopt;
    return count;
}

} // namespace

std::optional<int> GenerationsStates(std::string_view rule)
{
    rule = Trimmed(rule);
    std::array<std::string_view, 3> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t slash = rule.find('/');
        if ((slash == std::string_view::npos) != (i == parts.size() - 1))
            return std::nullopt;
        parts[i] = rule.substr(0, slash);
        rule = slash == std::string_view::npos ? std::string_view() : rule.substr(slash + 1);
    }
    // Every part a letter and digits, or every part digits alone.
    const auto lettered = [](std::string_view part) { return !part.empty() && std::isalpha(static_cast<unsigned char>(part.front())); };
    if (!lettered(parts[0]) && !lettered(parts[1]) && !lettered(parts[2]))
        return AllDigits(parts[0]) && AllDigits(parts[1]) ? StateCount(parts[2]) : std::nullopt;
    std::optional<int> states;
    bool birth = false, survival = false;
    for (std::string_view part : parts) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(part.empty() ? 0 : part.front())));
        const std::string_view digits = lettered(part) ? part.substr(1) : part;
        if (letter == 'B' && !birth && AllDigits(digits))
            birth = true;
        else if (letter == 'S' && !survival && AllDigits(digits))
            survival = true;
        else if ((letter == 'C' || !lettered(part)) && !states)
            states = StateCount(digits);
        else
            return std::nullopt;
        if (!lettered(part) && !states)
            return std::nullopt;
    }
    return birth && survival ? states : std::nullopt;
}
