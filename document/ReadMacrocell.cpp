// ReadMacrocell: the quadtree of a macrocell file. Every line below "[M2]" that is not a "#"
// line defines the next node, numbered from 1 (0 is the empty node of any level):
// - a leaf line of ".", "*" and "$" is a square of 8 x 8 cells of two states, one row of it up to
//   each "$", from the top, each row from the left, dead cells at a row's end left out;
// - a node line "k nw ne sw se" is a square of 2^k x 2^k cells made of four of 2^(k-1), given by
//   their numbers; at level 1 the four are the states of single cells.
// The last node is the whole pattern, its north-west corner at the top left. "#R" names the rule.
// A line of neither kind, a child that is not an earlier node of the level below, or a level
// past 62 makes an empty node: the reader never fails on the text.

#include "document/ReadMacrocell.h"

#include "platform/TextFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLeafLevel = 3;
constexpr int kHighestLevel = 62;

struct TNode {
    int Level = 0;
    bool Leaf = false;                        // an 8 x 8 leaf line
    std::array<std::uint32_t, 4> Children{};  // nw, ne, sw, se: node numbers, or states at level 1
    std::array<std::uint8_t, 8> Rows{};       // a leaf's rows, bit x the cell in column x
    std::uint64_t Population = 0;             // saturating at kMostMacrocellCells + 1
    // The rectangle of its cells, relative to its corner; meaningful when Population > 0.
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b)
{
    return std::min(a + b, kMostMacrocellCells + 1);
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

class TMacrocell {
public:
    TMacrocell() { FNodes.emplace_back(); }   // node 0: empty

    void ReadLine(std::string_view line);
    TPattern Finish(std::size_t memoryLimit);
    std::optional<std::string> RuleText;

private:
    void AddLeaf(std::string_view line);
    void AddBranch(std::string_view line);
    void Measure(TNode& node);
    // The emitting of rows: a band of nodes of one level side by side, from the top.
    struct TPlaced {
        std::uint32_t Node;
        std::int64_t X;
    };
    void EmitBand(const std::vector<TPlaced>& band, int level, std::int64_t top);
    void EmitRow(std::uint32_t number, int level, std::int64_t x, std::int64_t y, std::int64_t row);
    void EmitCells(std::int64_t x, std::int64_t y, std::uint32_t count, std::uint32_t state);
    void EndRun();
    std::uint32_t Child(const TNode& node, int index) const;

    std::vector<TNode> FNodes;
    // While emitting: the builder, the offset that puts the pattern's corner at (1, 1), the run
    // of state 1 in progress, and how many placed nodes the bands may still hold.
    TPatternBuilder* FCells = nullptr;
    std::int64_t FLeft = 0, FTop = 0;
    std::int64_t FRunY = 0, FRunX = 0;
    std::uint32_t FRunLength = 0;
    std::size_t FPlacedLeft = 0;
};

void TMacrocell::ReadLine(std::string_view line)
{
    if (line.starts_with('#')) {
        if (line.starts_with("#R"))
            RuleText = std::string(Trimmed(line.substr(2)));
        return;
    }
    if (!line.empty() && line.find_first_not_of(".*$") == std::string_view::npos)
        AddLeaf(line);
    else
        AddBranch(line);
}

void TMacrocell::AddLeaf(std::string_view line)
{
    TNode node;
    node.Level = kLeafLevel;
    node.Leaf = true;
    std::size_t row = 0, column = 0;
    for (const char c : line) {
        if (c == '$') {
            ++row;
            column = 0;
        } else {
            if (c == '*' && row < 8 && column < 8)
                node.Rows[row] |= static_cast<std::uint8_t>(1u << column);
            ++column;
        }
    }
    Measure(node);
    FNodes.push_back(node);
}

// A node line of five numbers; anything else is an empty node.
void TMacrocell::AddBranch(std::string_view line)
{
    std::array<std::uint64_t, 5> numbers{};
    std::size_t count = 0;
    std::size_t i = 0;
    bool valid = true;
    while (valid && i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i == line.size())
            break;
        if (line[i] < '0' || line[i] > '9' || count == numbers.size()) {
            valid = false;
            break;
        }
        std::uint64_t value = 0;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
            value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(line[i] - '0'), UINT32_MAX);
        numbers[count++] = value;
    }
    TNode node;
    if (valid && count == 5 && numbers[0] >= 1 && numbers[0] <= kHighestLevel) {
        node.Level = static_cast<int>(numbers[0]);
        const std::uint64_t number = FNodes.size();
        for (int k = 0; k < 4; ++k) {
            const std::uint64_t child = numbers[static_cast<std::size_t>(k) + 1];
            // A state at level 1; else an earlier node of the level below, or nothing.
            const bool fits = node.Level == 1 ? child <= 255
                                              : child < number && FNodes[child].Level == node.Level - 1;
            node.Children[static_cast<std::size_t>(k)] = fits ? static_cast<std::uint32_t>(child) : 0;
        }
    }
    Measure(node);
    FNodes.push_back(node);
}

std::uint32_t TMacrocell::Child(const TNode& node, int index) const
{
    return node.Children[static_cast<std::size_t>(index)];
}

// The population and the rectangle of the cells of a new node, from its children's.
void TMacrocell::Measure(TNode& node)
{
    node.Left = node.Top = INT64_MAX;
    node.Right = node.Bottom = INT64_MIN;
    auto take = [&](std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, std::uint64_t population) {
        if (population == 0)
            return;
        node.Population = SaturatingSum(node.Population, population);
        node.Left = std::min(node.Left, left);
        node.Top = std::min(node.Top, top);
        node.Right = std::max(node.Right, right);
        node.Bottom = std::max(node.Bottom, bottom);
    };
    if (node.Leaf) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((node.Rows[static_cast<std::size_t>(y)] >> x) & 1)
                    take(x, y, x, y, 1);
        return;
    }
    if (node.Level == 0)
        return;
    const std::int64_t half = std::int64_t{1} << (node.Level - 1);
    for (int k = 0; k < 4; ++k) {
        const std::int64_t dx = (k & 1) * half;
        const std::int64_t dy = (k >> 1) * half;
        const std::uint32_t child = Child(node, k);
        if (node.Level == 1) {
            take(dx, dy, dx, dy, child != 0 ? 1 : 0);
        } else if (const TNode& c = FNodes[child]; c.Population != 0) {
            take(dx + c.Left, dy + c.Top, dx + c.Right, dy + c.Bottom, c.Population);
        }
    }
}

void TMacrocell::EndRun()
{
    if (FRunLength != 0)
        FCells->Add(FRunY, FRunX, FRunLength);
    FRunLength = 0;
}

// Cells come row by row, each row from the left; those of state 1 are gathered into runs.
void TMacrocell::EmitCells(std::int64_t x, std::int64_t y, std::uint32_t count, std::uint32_t state)
{
    if (state == 0 || count == 0)
        return;
    x -= FLeft;
    y -= FTop;
    if (state == 1) {
        if (FRunLength != 0 && FRunY == y && FRunX + FRunLength == x) {
            FRunLength += count;
            return;
        }
        EndRun();
        FRunY = y;
        FRunX = x;
        FRunLength = count;
        return;
    }
    EndRun();
    FCells->AddStates(x, y, count, static_cast<std::uint8_t>(state));
}

// Row `row` (counted from the node's top) of a node of `level` whose corner is column x of row y
// - row.
void TMacrocell::EmitRow(std::uint32_t number, int level, std::int64_t x, std::int64_t y, std::int64_t row)
{
    const TNode& node = FNodes[number];
    if (node.Population == 0 || row < node.Top || row > node.Bottom)
        return;
    if (node.Leaf) {
        const std::uint8_t bits = node.Rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < 8; ++column)
            if ((bits >> column) & 1)
                EmitCells(x + column, y, 1, 1);
        return;
    }
    const std::int64_t half = std::int64_t{1} << (level - 1);
    const int upper = row < half ? 0 : 2;
    if (level == 1) {
        EmitCells(x, y, 1, Child(node, upper));
        EmitCells(x + 1, y, 1, Child(node, upper + 1));
        return;
    }
    const std::int64_t inner = row - (upper ? half : 0);
    EmitRow(Child(node, upper), level - 1, x, y, inner);
    EmitRow(Child(node, upper + 1), level - 1, x + half, y, inner);
}

// A band of nodes of one level side by side, their corners in row `top`, from the left. Above
// the leaf level it splits into the band of their upper halves and then that of their lower
// halves, leaving out empty quarters, so that rows without cells cost nothing; at the leaf level
// and below, its rows are emitted one by one.
void TMacrocell::EmitBand(const std::vector<TPlaced>& band, int level, std::int64_t top)
{
    if (band.empty())
        return;
    if (level <= kLeafLevel) {
        for (std::int64_t row = 0; row < (std::int64_t{1} << level); ++row)
            for (const TPlaced& placed : band)
                EmitRow(placed.Node, level, placed.X, top + row, row);
        return;
    }
    const std::int64_t half = std::int64_t{1} << (level - 1);
    for (const int upper : {0, 2}) {
        std::vector<TPlaced> halves;
        for (const TPlaced& placed : band)
            for (const int k : {upper, upper + 1}) {
                const std::uint32_t child = Child(FNodes[placed.Node], k);
                if (FNodes[child].Population != 0)
                    halves.push_back({child, placed.X + (k & 1) * half});
            }
        if (halves.size() > FPlacedLeft)
            throw TPatternTooLarge("The macrocell pattern is too large to hold.");
        FPlacedLeft -= halves.size();
        EmitBand(halves, level - 1, top + (upper ? half : 0));
        FPlacedLeft += halves.size();
    }
}

TPattern TMacrocell::Finish(std::size_t memoryLimit)
{
    TPatternBuilder cells(memoryLimit);
    const auto root = static_cast<std::uint32_t>(FNodes.size() - 1);
    const TNode& node = FNodes[root];
    if (node.Population == 0)
        return cells.Finish({0, 0}, RuleText);
    if (node.Population > kMostMacrocellCells)
        throw TPatternTooLarge("The macrocell pattern has more than " + std::to_string(kMostMacrocellCells)
                               + " cells, too many to hold.");
    const std::int64_t width = node.Right - node.Left + 1;
    const std::int64_t height = node.Bottom - node.Top + 1;
    if (width > kMaxInteger - 2 || height > kMaxInteger - 2)
        throw TPatternTooLarge("The macrocell pattern is wider or taller than any board can be.");
    // The pattern's top left cell goes to column 1 and row 1, inside the board's margin.
    FCells = &cells;
    FLeft = node.Left - 1;
    FTop = node.Top - 1;
    FPlacedLeft = memoryLimit / sizeof(TPlaced);
    EmitBand({{root, 0}}, node.Level, 0);
    EndRun();
    FCells = nullptr;
    return cells.Finish({static_cast<std::int32_t>(height), static_cast<std::int32_t>(width)}, RuleText);
}

} // namespace

TPattern DecodeMacrocell(TTextReader& file, std::size_t memoryLimit)
{
    TMacrocell macrocell;
    std::string_view line;
    while (file.NextLine(line))
        macrocell.ReadLine(line);
    return macrocell.Finish(memoryLimit);
}

std::optional<TPattern> ReadMacrocell(const std::string& fileName, std::size_t memoryLimit)
{
    return ReadPatternFile(fileName, DecodeMacrocell, memoryLimit);
}
