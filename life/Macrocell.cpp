#include "life/Macrocell.h"

#include "life/QuadNodes.h"
#include "life/QuadUniverse.h"

#include <charconv>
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
    LineReader lines(text);
    std::string_view line;
    if (!lines.Next(line) || !line.starts_with("[M2]"))
        throw MacrocellError("The file is no macrocell file: its first line is not \"[M2] ...\".");
    Macrocell macrocell;
    std::vector<QuadPattern::Node>& nodes = macrocell.Pattern.Nodes;
    while (lines.Next(line)) {
        if (line.empty())
            continue;
        if (line.front() == '#') {
            if (line.starts_with("#R")) {
                try {
                    macrocell.PatternRule = ParseRule(line.substr(2));
                } catch (const RuleError& error) {
                    lines.Fail("names a rule that is not run here. " + std::string(error.what()));
                }
            } else if (line.starts_with("#G")) {
                macrocell.Pattern.Generation = ReadGeneration(line.substr(2), lines);
            }
            continue;
        }
        if (nodes.size() >= UINT32_MAX - 1)
            lines.Fail("is one node too many.");
        QuadPattern::Node node;
        if (line.front() == '.' || line.front() == '*' || line.front() == '$') {
            node.Level = LeafLevel;
            node.Bits = ReadLeaf(line, lines);
            nodes.push_back(node);
            continue;
        }
        std::uint64_t numbers[5];
        if (ReadNumbers(line, numbers, 5, lines) != 5)
            lines.Fail("is a node without a level and four children.");
        if (numbers[0] == 1)
            lines.Fail("is a node of a multi-state pattern, which is not read: only two-state files are.");
        if (numbers[0] <= LeafLevel || numbers[0] > MaxLevel)
            lines.Fail("is a node of level " + std::to_string(numbers[0]) + "; levels run from 4 to " +
                       std::to_string(MaxLevel) + ".");
        node.Level = static_cast<std::uint8_t>(numbers[0]);
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t child = numbers[1 + i];
            if (child > nodes.size())
                lines.Fail("names a child " + std::to_string(child) + " that is not an earlier line.");
            if (child && nodes[child - 1].Level != node.Level - 1)
                lines.Fail("names a child " + std::to_string(child) + " that is not of the level below.");
            node.Child[i] = static_cast<std::uint32_t>(child);
        }
        nodes.push_back(node);
    }
    return macrocell;
}

}  // namespace life
