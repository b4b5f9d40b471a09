#include "support/PatternModel.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <string_view>

namespace {

constexpr std::int64_t kFarthest = (std::int64_t{1} << 30) - 1;

std::int64_t Clamp(std::int64_t v)
{
    return std::clamp(v, -kFarthest, kFarthest);
}

// "a b": two integers, blanks around them; each value stops short of 2^30 from 0.
bool TwoIntegers(const std::string& text, std::int64_t& a, std::int64_t& b)
{
    static const std::regex pair(R"([ \t]*([-+]?[0-9]+)[ \t]+([-+]?[0-9]+)[ \t]*)");
    std::smatch m;
    if (!std::regex_match(text, m, pair))
        return false;
    auto value = [](const std::string& s) {
        std::int64_t v = 0;
        for (const char c : s)
            if (c >= '0' && c <= '9')
                v = std::min(v * 10 + (c - '0'), kFarthest);
        return s[0] == '-' ? -v : v;
    };
    a = Clamp(value(m[1]));
    b = Clamp(value(m[2]));
    return true;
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
// the largest one, and figures past it stop there. Cells stop one short of the largest
// Integer, at the last column and row any board has.
TModelPattern ModelRle(const std::vector<std::string>& lines, bool headed, std::int64_t mostCells)
{
    TModelPattern result;
    std::int64_t x = 1;
    std::int64_t y = 1;
    std::int64_t count = 0;
    std::int64_t prefix = 0;
    std::int64_t cells = 0;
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
            if (headed && c >= 'p' && c <= 'y') {
                prefix = 24 * (c - 'p' + 1);
                continue;
            }
            const std::int64_t n = count == 0 ? 1 : count;
            count = 0;
            int state = -1;   // not a run
            if (c == 'b' || (headed && c == '.'))
                state = 0;
            else if (c == 'o')
                state = 1 + static_cast<int>(prefix);
            else if (headed && c >= 'A' && c <= 'X')
                state = c - 'A' + 1 + static_cast<int>(prefix);
            if (c != '$')
                prefix = 0;
            if (state > 0 && state <= 255) {
                cells += n;
                if (cells > mostCells)
                    result.TooMany = true;
                for (std::int64_t i = 0; !result.TooMany && i < n && x + i < kModelMaxInteger && y < kModelMaxInteger; ++i)
                    result.Cells[{y, x + i}] = state;
            }
            if (state >= 0)
                x = std::min(x + n, kModelMaxInteger);
            if (c == '$') {
                prefix = 0;
                y = std::min(y + n, kModelMaxInteger);
                result.Width = std::max(result.Width, std::min(x + n, kModelMaxInteger));
                result.Height = y;
                x = 1;
            }
        }
    }
    result.Width = std::min(std::max(result.Width, x + 1), kModelMaxInteger);
    return result;
}

// Life 1.05: every line without "#" or "!" is a picture line of its block; a "#P x y" line
// starts a block at x, y; the whole is moved so that the topmost line is row 1 and the leftmost
// line start column 1.
TModelPattern ModelLife105(const std::vector<std::string>& lines)
{
    auto live = [](char c) { return c == '*' || c == 'O' || c == 'o' || c == '0'; };
    struct Placed {
        std::int64_t Row, Left;
        std::string Text;
    };
    std::vector<Placed> placed;
    std::int64_t blockX = 0, row = 0;
    for (const std::string& s : lines) {
        if (s.find('#') != s.npos || s.find('!') != s.npos) {
            std::int64_t a, b;
            if (s.size() > 2 && s.starts_with("#P") && (s[2] == ' ' || s[2] == '\t') && TwoIntegers(s.substr(2), a, b)) {
                blockX = a;
                row = b;
            }
            continue;
        }
        placed.push_back({row++, blockX, s});
    }
    TModelPattern result;
    if (placed.empty()) {
        result.Height = 1;
        return result;
    }
    std::int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
    for (const Placed& p : placed) {
        top = std::min(top, p.Row);
        bottom = std::max(bottom, p.Row);
        left = std::min(left, p.Left);
        right = std::max(right, p.Left + static_cast<std::int64_t>(p.Text.size()));
    }
    for (const Placed& p : placed) {
        const std::int64_t length = static_cast<std::int64_t>(p.Text.size());
        std::int64_t i = 0;   // 1-based position
        while (i < length) {
            ++i;
            if (p.Text[i - 1] == '$')
                i += 10;
            const std::int64_t x = p.Left - left + i, y = p.Row - top + 1;
            if (i <= length && live(p.Text[i - 1]) && x < kModelMaxInteger && y < kModelMaxInteger)
                result.Cells[{y, x}] = 1;
        }
    }
    result.Height = std::min(bottom - top + 2, kModelMaxInteger);
    result.Width = std::min(right - left, kModelMaxInteger);
    return result;
}

TModelPattern ModelLife106(const std::vector<std::string>& lines)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> cells;
    for (const std::string& line : lines) {
        std::int64_t x, y;
        if (TwoIntegers(line, x, y))
            cells.push_back({x, y});
    }
    TModelPattern result;
    if (cells.empty())
        return result;
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const auto& [x, y] : cells) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    for (const auto& [x, y] : cells)
        if (x - left + 1 < kModelMaxInteger && y - top + 1 < kModelMaxInteger)
            result.Cells[{y - top + 1, x - left + 1}] = 1;
    result.Width = right - left + 1;
    result.Height = bottom - top + 1;
    return result;
}

// Macrocell: every line that is not a "#" line is the next node, from 1; a leaf line of ".", "*",
// "$" is an 8 x 8 square, a line "k a b c d" a square of level k of four earlier nodes of level
// k - 1 (states at level 1); anything else is an empty node. The last node is the pattern.
TModelPattern ModelMacrocell(const std::vector<std::string>& lines, std::int64_t mostCells)
{
    struct Node {
        int Level = 0;
        std::vector<std::pair<std::int64_t, std::int64_t>> Leaf;   // (row, column) of a leaf's live cells
        bool IsLeaf = false;
        std::uint64_t Children[4] = {0, 0, 0, 0};
    };
    TModelPattern result;
    std::vector<Node> nodes(1);
    static const std::regex branch(R"([ \t]*([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]*)");
    for (const std::string& line : lines) {
        if (line.starts_with('#')) {
            if (line.starts_with("#R")) {
                std::string rule = line.substr(2);
                rule.erase(0, rule.find_first_not_of(" \t"));
                rule.erase(rule.find_last_not_of(" \t\r") + 1);
                result.Rule = rule;
            }
            continue;
        }
        Node node;
        std::smatch m;
        if (!line.empty() && line.find_first_not_of(".*$") == line.npos) {
            node.IsLeaf = true;
            node.Level = 3;
            std::int64_t r = 0, c = 0;
            for (const char ch : line) {
                if (ch == '$') {
                    ++r;
                    c = 0;
                    continue;
                }
                if (ch == '*' && r < 8 && c < 8)
                    node.Leaf.push_back({r, c});
                ++c;
            }
        } else if (std::regex_match(line, m, branch)) {
            auto number = [&](int k) {
                const std::string s = m[k];
                return s.size() > 9 ? std::uint64_t{UINT32_MAX} : std::stoull(s);
            };
            const std::uint64_t level = number(1);
            if (level >= 1 && level <= 62) {
                node.Level = static_cast<int>(level);
                for (int k = 0; k < 4; ++k) {
                    const std::uint64_t child = number(k + 2);
                    const bool fits = level == 1 ? child <= 255 : child < nodes.size() && nodes[child].Level == node.Level - 1;
                    node.Children[k] = fits ? child : 0;
                }
            }
        }
        nodes.push_back(node);
    }
    // Expanded into cells from the root, with the root's corner at 0, 0.
    TModelCells cells;
    std::int64_t count = 0;
    std::function<void(std::uint64_t, std::int64_t, std::int64_t)> expand = [&](std::uint64_t n, std::int64_t x,
                                                                               std::int64_t y) {
        const Node& node = nodes[n];
        if (result.TooMany || node.Level == 0)
            return;
        if (node.IsLeaf) {
            for (const auto& [r, c] : node.Leaf)
                cells[{y + r, x + c}] = 1;
            count += static_cast<std::int64_t>(node.Leaf.size());
        } else {
            const std::int64_t half = std::int64_t{1} << (node.Level - 1);
            for (int k = 0; k < 4; ++k) {
                const std::int64_t cx = x + (k & 1) * half, cy = y + (k >> 1) * half;
                if (node.Level == 1) {
                    if (node.Children[k] != 0) {
                        cells[{cy, cx}] = static_cast<int>(node.Children[k]);
                        ++count;
                    }
                } else if (node.Children[k] != 0) {
                    expand(node.Children[k], cx, cy);
                }
            }
        }
        if (count > mostCells)
            result.TooMany = true;
    };
    expand(nodes.size() - 1, 0, 0);
    if (result.TooMany || cells.empty())
        return result;
    std::int64_t left = INT64_MAX, top = cells.begin()->first.first, right = INT64_MIN, bottom = cells.rbegin()->first.first;
    for (const auto& [place, state] : cells) {
        left = std::min(left, place.second);
        right = std::max(right, place.second);
    }
    for (const auto& [place, state] : cells)
        result.Cells[{place.first - top + 1, place.second - left + 1}] = state;
    result.Width = right - left + 1;
    result.Height = bottom - top + 1;
    return result;
}

TModelCells ModelCellsOf(const TPattern& pattern)
{
    TModelCells cells;
    pattern.ForEachCell([&](const life::Cell& cell) { cells[{cell.Y, cell.X}] = 1; });
    for (const life::StateCell& cell : pattern.States)
        cells[{cell.Y, cell.X}] = cell.State;
    return cells;
}
