#include "life/Macrocell.h"

#include "life/QuadNodes.h"
#include "life/QuadUniverse.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <cstdint>

namespace life {

namespace {

std::string LeafLine(std::uint64_t bits)
{
    std::string line;
    for (int r = 0; r < 8 && bits >> (8 * r); ++r) {
        const auto row = static_cast<unsigned>((bits >> (8 * r)) & 0xFF);
        for (int c = 0; c < 8 && row >> c; ++c)
            line += (row >> c) & 1 ? '*' : '.';
        line += '$';
    }
    return line;
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line)
    {
        if (text_.empty())
            return false;
        const std::size_t end = text_.find('\n');
        line = text_.substr(0, end);
        text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number_;
        return true;
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw MacrocellError("Line " + std::to_string(number_) + " of the macrocell file " + what);
    }

private:
    std::string_view text_;
    std::size_t number_ = 0;
};

std::uint64_t ReadLeaf(std::string_view line, const LineReader& lines)
{
    std::uint64_t bits = 0;
    int row = 0, column = 0;
    for (const char c : line) {
        if (c == '$') {
            ++row;
            column = 0;
            continue;
        }
        if (c != '.' && c != '*')
            lines.Fail("has \"" + std::string(1, c) + "\" in a leaf, which holds only ., * and $.");
        if (row > 7 || column > 7)
            lines.Fail("has a leaf larger than 8 x 8 cells.");
        if (c == '*')
            bits |= std::uint64_t{1} << (8 * row + column);
        ++column;
    }
    if (row > 8 || (row == 8 && column > 0))
        lines.Fail("has a leaf larger than 8 x 8 cells.");
    return bits;
}

// The blank-separated whole numbers of a node line, at most `most` of them.
int ReadNumbers(std::string_view line, std::uint64_t* numbers, int most, const LineReader& lines)
{
    int count = 0;
    const char* at = line.data();
    const char* end = line.data() + line.size();
    while (true) {
        while (at < end && (*at == ' ' || *at == '\t'))
            ++at;
        if (at == end)
            return count;
        if (count == most)
            lines.Fail("has more than " + std::to_string(most) + " numbers.");
        const auto [next, error] = std::from_chars(at, end, numbers[count]);
        if (error != std::errc() || (next < end && *next != ' ' && *next != '\t'))
            lines.Fail("is neither a leaf nor a node of whole numbers.");
        ++count;
        at = next;
    }
}

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

UInt128 ReadGeneration(std::string_view digits, const LineReader& lines)
{
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    if (digits.empty())
        lines.Fail("has no generation after #G.");
    UInt128 generation = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            lines.Fail("has a generation that is not a whole number.");
        if (generation > (UInt128Max - 9) / 10)
            lines.Fail("has a generation too large to count.");
        generation = generation * 10 + static_cast<unsigned>(c - '0');
    }
    return generation;
}

// A file's nodes as read, before they are taken for a two-state tree or a list of state cells.
// In a multi-state file Level 1 nodes have their four cells' states in Child.
struct Parsed {
    std::string RuleText;
    UInt128 Generation = 0;
    bool MultiState = false;
    std::vector<QuadPattern::Node> Nodes;
};

// Reads the lines, checking each node against those before it. Whether the file is multi-state
// is told by its first leaf: an 8 x 8 line for two states, a level-1 node for more.
Parsed Parse(std::string_view text)
{
    LineReader lines(text);
    std::string_view line;
    if (!lines.Next(line) || !line.starts_with("[M2]"))
        throw MacrocellError("The file is no macrocell file: its first line is not \"[M2] ...\".");
    Parsed parsed;
    std::optional<bool> multiState;
    std::vector<QuadPattern::Node>& nodes = parsed.Nodes;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        if (line.front() == '#') {
            if (line.starts_with("#R"))
                parsed.RuleText = Trimmed(line.substr(2));
            else if (line.starts_with("#G"))
                parsed.Generation = ReadGeneration(line.substr(2), lines);
            continue;
        }
        if (nodes.size() >= UINT32_MAX - 1)
            lines.Fail("is one node too many.");
        QuadPattern::Node node;
        if (line.front() == '.' || line.front() == '*' || line.front() == '$') {
            if (multiState.value_or(false))
                lines.Fail("is a two-state leaf in a multi-state file.");
            multiState = false;
            node.Level = LeafLevel;
            node.Bits = ReadLeaf(line, lines);
            nodes.push_back(node);
            continue;
        }
        std::uint64_t numbers[5];
        if (ReadNumbers(line, numbers, 5, lines) != 5)
            lines.Fail("is a node without a level and four children.");
        const std::uint64_t level = numbers[0];
        if (level == 0 || level > MaxLevel)
            lines.Fail("is a node of level " + std::to_string(level) + "; levels run up to " + std::to_string(MaxLevel) + ".");
        if (level <= LeafLevel) {
            if (!multiState.value_or(true))
                lines.Fail("is a node of level " + std::to_string(level) + "; levels of a two-state file run from 4.");
            multiState = true;
        }
        node.Level = static_cast<std::uint8_t>(level);
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t child = numbers[1 + i];
            if (level == 1) {
                if (child > 255)
                    lines.Fail("gives a cell the state " + std::to_string(child) + "; states run from 0 to 255.");
            } else if (child > nodes.size()) {
                lines.Fail("names a child " + std::to_string(child) + " that is not an earlier line.");
            } else if (child && nodes[child - 1].Level != level - 1) {
                lines.Fail("names a child " + std::to_string(child) + " that is not of the level below.");
            }
            node.Child[i] = static_cast<std::uint32_t>(child);
        }
        nodes.push_back(node);
    }
    parsed.MultiState = multiState.value_or(false);
    return parsed;
}

// Lists the live cells of a parsed file's tree, north west first: only into nodes with a live
// cell, so the walk is as long as the list, which stops at `limit` cells.
class CellLister {
public:
    CellLister(const Parsed& parsed, std::size_t limit) : parsed_(parsed), limit_(limit), live_(parsed.Nodes.size())
    {
        for (std::size_t i = 0; i < parsed.Nodes.size(); ++i) {
            const QuadPattern::Node& node = parsed.Nodes[i];
            bool live = false;
            if (IsLeaf(node))
                live = node.Bits != 0;
            else
                for (const std::uint32_t child : node.Child)
                    live = live || (node.Level == 1 ? child != 0 : child && live_[child - 1]);
            live_[i] = live;
        }
    }

    std::vector<StateCell> Cells()
    {
        if (!parsed_.Nodes.empty()) {
            const int level = parsed_.Nodes.back().Level;
            const Int128 half = Int128{1} << (level - 1);
            Visit(static_cast<std::uint32_t>(parsed_.Nodes.size()), -half, 1 - half);
        }
        std::sort(cells_.begin(), cells_.end(), [](const StateCell& a, const StateCell& b) {
            return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
        });
        return cells_;
    }

private:
    // A two-state file's 8 x 8 leaf (in a multi-state file, level 3 is a node like any other).
    bool IsLeaf(const QuadPattern::Node& node) const { return node.Level == LeafLevel && !parsed_.MultiState; }

    void Add(Int128 x, Int128 y, std::uint32_t state)
    {
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            throw MacrocellError("The macrocell file has cells outside the 32-bit plane, too far out to list.");
        if (cells_.size() == limit_)
            throw MacrocellError("The macrocell file has more than " + std::to_string(limit_) + " cells, too many to list.");
        cells_.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::uint8_t>(state)});
    }

    void Visit(std::uint32_t place, Int128 x, Int128 y)
    {
        if (!place || !live_[place - 1])
            return;
        const QuadPattern::Node& node = parsed_.Nodes[place - 1];
        if (IsLeaf(node)) {
            for (std::uint64_t bits = node.Bits; bits; bits &= bits - 1) {
                const int bit = __builtin_ctzll(bits);
                Add(x + (bit & 7), y + (bit >> 3), 1);
            }
            return;
        }
        const Int128 half = Int128{1} << (node.Level - 1);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const Int128 qx = x + (quarter & 1) * half;
            const Int128 qy = y + (quarter >> 1) * half;
            if (node.Level == 1) {
                if (node.Child[quarter])
                    Add(qx, qy, node.Child[quarter]);
            } else {
                Visit(node.Child[quarter], qx, qy);
            }
        }
    }

    const Parsed& parsed_;
    std::size_t limit_;
    std::vector<bool> live_;
    std::vector<StateCell> cells_;
};

}  // namespace

std::string WriteMacrocell(const QuadUniverse& universe)
{
    const QuadPattern pattern = universe.Save();
    std::string text = "[M2] (gridscribe)\n#R " + RuleText(universe.CurrentRule()) + "\n";
    if (pattern.Generation)
        text += "#G " + DecimalText(pattern.Generation) + "\n";
    for (const QuadPattern::Node& node : pattern.Nodes) {
        if (node.Level == LeafLevel) {
            text += LeafLine(node.Bits);
        } else {
            text += std::to_string(node.Level);
            for (const std::uint32_t child : node.Child)
                text += ' ' + std::to_string(child);
        }
        text += '\n';
    }
    return text;
}

Macrocell ReadMacrocell(std::string_view text)
{
    Parsed parsed = Parse(text);
    if (parsed.MultiState)
        throw MacrocellError("The macrocell file is of a multi-state pattern, which the Life engine does not run; "
                             "only two-state files are.");
    Macrocell macrocell;
    if (!parsed.RuleText.empty()) {
        try {
            macrocell.PatternRule = ParseRule(parsed.RuleText);
        } catch (const RuleError& error) {
            throw MacrocellError("The macrocell file names a rule that is not run here. " + std::string(error.what()));
        }
    }
    macrocell.Pattern.Nodes = std::move(parsed.Nodes);
    macrocell.Pattern.Generation = parsed.Generation;
    return macrocell;
}

StateMacrocell ReadStateMacrocell(std::string_view text, std::size_t limit)
{
    const Parsed parsed = Parse(text);
    StateMacrocell macrocell;
    macrocell.RuleText = parsed.RuleText;
    macrocell.Generation = parsed.Generation;
    macrocell.MultiState = parsed.MultiState;
    macrocell.Cells = CellLister(parsed, limit).Cells();
    return macrocell;
}

}  // namespace life
