#include "support/PatternModel.h"

#include <algorithm>
#include <string_view>

namespace {

void StoreLive(TModelCells& live, std::int64_t x, std::int64_t y)
{
    if (x >= 1 && x <= kModelGridSize && y >= 1 && y <= kModelGridSize)
        live.emplace_back(x, y);
}

} // namespace

TPatternFormat ModelVerdict(const std::vector<std::string>& lines)
{
    auto seen = [&](std::string_view what) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(what) != line.npos; });
    };
    if (seen("$") && seen("b") && seen("!") && seen("o"))
        return TPatternFormat::Rle;
    for (const char mark : {'*', 'o', '0', 'O'})
        if (seen(std::string{'.', mark}) && seen(std::string{mark, '.'}))
            return TPatternFormat::Life105;
    return TPatternFormat::None;
}

// RLE as plainly as possible, in 64-bit arithmetic; a count too large for an Integer is taken as
// the largest one, and figures past it stop there.
TModelPattern ModelRle(const std::vector<std::string>& lines)
{
    TModelPattern result;
    std::int64_t x = 1;
    std::int64_t y = 1;
    std::int64_t count = 0;
    bool end = false;
    for (const std::string_view line : lines) {
        if (end || line.starts_with("#C") || line.find("x =") != line.npos || line.find("y =") != line.npos)
            continue;
        for (const char c : line) {
            if (c == '!') {
                end = true;
                break;
            }
            if (c >= '0' && c <= '9') {
                count = std::min(count * 10 + (c - '0'), kModelMaxInteger);
                continue;
            }
            const std::int64_t n = count == 0 ? 1 : count;
            count = 0;
            if (c == 'o')
                for (std::int64_t i = 0; i < n && x + i <= kModelGridSize; ++i)
                    StoreLive(result.Live, x + i, y);
            if (c == 'o' || c == 'b')
                x += n;
            if (c == '$') {
                y += n;
                result.Width = std::max(result.Width, x + n);
                result.Height = y;
                x = 1;
            }
        }
    }
    result.Width = std::min(std::max(result.Width, x + 1), kModelMaxInteger);
    result.Height = std::min(result.Height, kModelMaxInteger);
    return result;
}

TModelPattern ModelLife105(const std::vector<std::string>& lines)
{
    auto live = [](char c) { return c == '*' || c == 'O' || c == 'o' || c == '0'; };
    TModelPattern result;
    std::int64_t r = 1;
    for (const std::string_view s : lines) {
        if (s.find('#') != s.npos || s.find('!') != s.npos)
            continue;
        const std::int64_t length = static_cast<std::int64_t>(s.size());
        std::int64_t p = 0;
        while (p < length) {
            ++p;
            if (s[p - 1] == '$')
                p += 10;
            if (p <= length && live(s[p - 1]))
                StoreLive(result.Live, p, r);
        }
        ++r;
        result.Width = std::max(result.Width, length);
    }
    result.Height = r;
    return result;
}
