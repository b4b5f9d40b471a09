#include "document/RunLines.h"

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

// Takes `c` (after blanks) off the front of `text`.
bool Take(std::string_view& text, char c)
{
    SkipBlanks(text);
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// Takes a signed decimal (after blanks) off the front of `text`; its value stops at the
// farthest offset.
std::optional<std::int64_t> TakeInteger(std::string_view& text)
{
    SkipBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || !IsDigit(text.front()))
        return std::nullopt;
    std::int64_t value = 0;
    while (!text.empty() && IsDigit(text.front())) {
        value = std::min(value * 10 + (text.front() - '0'), kFarthestOffset);
        text.remove_prefix(1);
    }
    return negative ? -value : value;
}

// Two integers and nothing but blanks after them.
std::optional<TOffset> TakeTwoIntegers(std::string_view text)
{
    const std::optional<std::int64_t> x = TakeInteger(text);
    if (!x || text.empty() || !IsBlank(text.front()))
        return std::nullopt;
    const std::optional<std::int64_t> y = TakeInteger(text);
    SkipBlanks(text);
    if (!y || !text.empty())
        return std::nullopt;
    return TOffset{*x, *y};
}

bool Only(std::string_view line, std::string_view characters)
{
    return !line.empty() && line.find_first_not_of(characters) == std::string_view::npos;
}

} // namespace

bool IsSizeLine(std::string_view line)
{
    std::string_view rest = line;
    if (!Take(rest, 'x') || !Take(rest, '=') || !TakeInteger(rest) || !Take(rest, ',') || !Take(rest, 'y')
        || !Take(rest, '=') || !TakeInteger(rest))
        return false;
    SkipBlanks(rest);
    return rest.empty() || rest.front() == ',';
}

bool IsRleBodyLine(std::string_view line)
{
    return Only(line, "0123456789 \t$!bo.ABCDEFGHIJKLMNOPQRSTUVWXpqrstuvwxy");
}

std::optional<TOffset> BlockPositionOf(std::string_view line)
{
    if (!line.starts_with("#P") || line.size() < 3 || !IsBlank(line[2]))
        return std::nullopt;
    return TakeTwoIntegers(line.substr(2));
}

bool IsPictureLine(std::string_view line)
{
    return Only(line, ".*");
}

bool IsLife106Header(std::string_view line)
{
    return line.starts_with("#Life 1.06");
}

std::optional<TOffset> CoordinatesOf(std::string_view line)
{
    return TakeTwoIntegers(line);
}

bool IsMacrocellHeader(std::string_view line)
{
    return line.starts_with("[M2]");
}

bool IsMacrocellLine(std::string_view line)
{
    return line.starts_with('#') || Only(line, ".*$") || (!line.empty() && IsDigit(line.front()) && Only(line, "0123456789 \t"));
}
