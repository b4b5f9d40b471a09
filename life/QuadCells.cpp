// What the quadtree universe's current generation holds, as callers read it: the population,
// the bounding boxes, the cells and counts of a rectangle, every live cell of the 32-bit window,
// the plane seen in blocks, and a hash of the cells.

#include "life/QuadUniverse.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

namespace life {

namespace {

constexpr Int128 WindowLeft = INT32_MIN;
constexpr Int128 WindowEnd = Int128{INT32_MAX} + 1;

// A half-open rectangle of the plane: columns X0 to X1 - 1, rows Y0 to Y1 - 1.
struct Area {
    Int128 X0, Y0, X1, Y1;
};

constexpr Area Window{WindowLeft, WindowLeft, WindowEnd, WindowEnd};

Int128 Size(int level)
{
    return Int128{1} << level;
}

// The leaf's cells that lie in the area, the leaf's north west corner at (x, y).
std::uint64_t Clipped(std::uint64_t bits, Int128 x, Int128 y, const Area& area)
{
    const int c0 = static_cast<int>(std::clamp<Int128>(area.X0 - x, 0, 8));
    const int c1 = static_cast<int>(std::clamp<Int128>(area.X1 - x, 0, 8));
    const int r0 = static_cast<int>(std::clamp<Int128>(area.Y0 - y, 0, 8));
    const int r1 = static_cast<int>(std::clamp<Int128>(area.Y1 - y, 0, 8));
    if (c0 >= c1 || r0 >= r1)
        return 0;
    const std::uint64_t columns = ((1u << c1) - 1) & ~((1u << c0) - 1);
    std::uint64_t mask = 0;
    for (int r = r0; r < r1; ++r)
        mask |= columns << (8 * r);
    return bits & mask;
}

// The sides of a node's live cells, as offsets from its north west corner.
enum class Side { West, East, North, South };

std::optional<Int128> LeafSide(std::uint64_t bits, Side side)
{
    if (!bits)
        return std::nullopt;
    std::uint64_t columns = 0;
    for (int r = 0; r < 8; ++r)
        columns |= (bits >> (8 * r)) & 0xFF;
    switch (side) {
    case Side::West: return __builtin_ctzll(columns);
    case Side::East: return 63 - __builtin_clzll(columns);
    case Side::North: return __builtin_ctzll(bits) / 8;
    case Side::South: return (63 - __builtin_clzll(bits)) / 8;
    }
    return std::nullopt;
}

// Walks the tree for the extremes of its live cells, a side at a time. A side is first sought
// in the two quarters nearer to it; only when they are empty in the other two.
class SideFinder {
public:
    SideFinder(const QuadNodes& nodes, Side side) : nodes_(nodes), side_(side) {}

    // Of the whole node, memoised per node.
    std::optional<Int128> Of(NodeId id)
    {
        const QuadNode& node = nodes_.At(id);
        if (node.Population == 0)
            return std::nullopt;
        if (node.Level == LeafLevel)
            return LeafSide(LeafBits(node), side_);
        if (const auto known = memo_.find(id); known != memo_.end())
            return known->second;
        std::optional<Int128> found;
        for (const int group : {0, 1}) {
            for (const int quarter : Quarters(group)) {
                if (const auto part = Of(node.Child[quarter]))
                    found = Better(found, *part + Offset(quarter, node.Level));
            }
            if (found)
                break;
        }
        memo_.emplace(id, *found);
        return found;
    }

    // Of the node's cells in the area, as a coordinate of the plane, the node's corner at (x, y),
    // into best: a node that cannot beat what was found already is not entered, so the walk
    // follows the side and not every node along the area's edges.
    void In(NodeId id, Int128 x, Int128 y, const Area& area, std::optional<Int128>& best)
    {
        const QuadNode& node = nodes_.At(id);
        const Int128 size = Size(node.Level);
        if (node.Population == 0 || x >= area.X1 || y >= area.Y1 || x + size <= area.X0 || y + size <= area.Y0)
            return;
        const bool across = side_ == Side::West || side_ == Side::East;
        const Int128 corner = across ? x : y;
        const bool lowest = side_ == Side::West || side_ == Side::North;
        const Int128 first = std::max(corner, across ? area.X0 : area.Y0);
        const Int128 last = std::min(corner + size, across ? area.X1 : area.Y1) - 1;
        if (best && (lowest ? first >= *best : last <= *best))
            return;
        if (x >= area.X0 && y >= area.Y0 && x + size <= area.X1 && y + size <= area.Y1) {
            best = Better(best, corner + *Of(id));
            return;
        }
        if (node.Level == LeafLevel) {
            if (const auto side = LeafSide(Clipped(LeafBits(node), x, y, area), side_))
                best = Better(best, corner + *side);
            return;
        }
        const Int128 half = size / 2;
        for (const int group : {0, 1})
            for (const int quarter : Quarters(group))
                In(node.Child[quarter], x + (quarter & 1) * half, y + (quarter >> 1) * half, area, best);
    }

private:
    // The quarters nearer the side (group 0) and farther (group 1).
    std::array<int, 2> Quarters(int group) const
    {
        const bool nearFirst = group == 0;
        switch (side_) {
        case Side::West: return nearFirst ? std::array{0, 2} : std::array{1, 3};
        case Side::East: return nearFirst ? std::array{1, 3} : std::array{0, 2};
        case Side::North: return nearFirst ? std::array{0, 1} : std::array{2, 3};
        case Side::South: return nearFirst ? std::array{2, 3} : std::array{0, 1};
        }
        return {};
    }

    Int128 Offset(int quarter, int level) const
    {
        const Int128 half = Size(level - 1);
        return side_ == Side::West || side_ == Side::East ? (quarter & 1) * half : (quarter >> 1) * half;
    }

    std::optional<Int128> Better(std::optional<Int128> a, Int128 b) const
    {
        if (!a)
            return b;
        return side_ == Side::West || side_ == Side::North ? std::min(*a, b) : std::max(*a, b);
    }

    const QuadNodes& nodes_;
    Side side_;
    std::unordered_map<NodeId, Int128> memo_;
};

// Calls visit(bits, x, y) for every leaf with live cells in the area, its bits cut to the area.
template <typename Visit>
void VisitLeaves(const QuadNodes& nodes, NodeId id, Int128 x, Int128 y, const Area& area, Visit&& visit)
{
    const QuadNode& node = nodes.At(id);
    const Int128 size = Size(node.Level);
    if (node.Population == 0 || x >= area.X1 || y >= area.Y1 || x + size <= area.X0 || y + size <= area.Y0)
        return;
    if (node.Level == LeafLevel) {
        if (const std::uint64_t bits = Clipped(LeafBits(node), x, y, area))
            visit(bits, x, y);
        return;
    }
    const Int128 half = size / 2;
    for (int quarter = 0; quarter < 4; ++quarter)
        VisitLeaves(nodes, node.Child[quarter], x + (quarter & 1) * half, y + (quarter >> 1) * half, area, visit);
}

// The stretch of the window that a 32-bit range (first, first + length) covers, in at most two
// pieces, as the range wraps around at the window's edge: each piece's start on the plane, its
// length, and how far into the range it begins.
struct Piece {
    Int128 Start, Length, Into;
};

std::vector<Piece> Pieces(std::int32_t first, std::int64_t length)
{
    const Int128 count = std::min<Int128>(length, WindowEnd - WindowLeft);
    const Int128 before = std::min<Int128>(count, WindowEnd - first);
    std::vector<Piece> pieces;
    if (before > 0)
        pieces.push_back({first, before, 0});
    if (count > before)
        pieces.push_back({WindowLeft, count - before, before});
    return pieces;
}

UInt128 ExactPopulation(const QuadNodes& nodes, NodeId id, std::unordered_map<NodeId, UInt128>& memo)
{
    const QuadNode& node = nodes.At(id);
    if (node.Population < UINT64_MAX)
        return node.Population;
    if (const auto known = memo.find(id); known != memo.end())
        return known->second;
    UInt128 total = 0;
    for (const NodeId child : node.Child)
        total = SaturatingAdd(total, ExactPopulation(nodes, child, memo));
    memo.emplace(id, total);
    return total;
}

// The live cells of a node that lie in the area, the node's north west corner at (x, y).
UInt128 CountIn(const QuadNodes& nodes, NodeId id, Int128 x, Int128 y, const Area& area,
                std::unordered_map<NodeId, UInt128>& memo)
{
    const QuadNode& node = nodes.At(id);
    const Int128 size = Size(node.Level);
    if (node.Population == 0 || x >= area.X1 || y >= area.Y1 || x + size <= area.X0 || y + size <= area.Y0)
        return 0;
    if (x >= area.X0 && y >= area.Y0 && x + size <= area.X1 && y + size <= area.Y1)
        return ExactPopulation(nodes, id, memo);
    if (node.Level == LeafLevel)
        return static_cast<UInt128>(__builtin_popcountll(Clipped(LeafBits(node), x, y, area)));
    const Int128 half = size / 2;
    UInt128 total = 0;
    for (int quarter = 0; quarter < 4; ++quarter)
        total = SaturatingAdd(total, CountIn(nodes, node.Child[quarter], x + (quarter & 1) * half,
                                             y + (quarter >> 1) * half, area, memo));
    return total;
}

// Sets the bit of every block of 2^shift cells a side that holds a live cell of the area. A node
// inside one block sets its bit at once. The tree's columns are the blocks' columns, but its rows
// are one off theirs, so a node of one block's width or less most often has its last row in the
// block below: which of its two parts live is known per node (memoised, as equal nodes repeat).
// The others are entered, down to single cells for leaves wider than a block.
class BlockReader {
public:
    BlockReader(const QuadNodes& nodes, const Rect& blocks, int shift, CellRows& rows)
        : nodes_(nodes), blocks_(blocks), shift_(shift), rows_(rows),
          cells_{Int128{blocks.Left} * Size(shift), Int128{blocks.Top} * Size(shift),
                 (Int128{blocks.Left} + blocks.Width) * Size(shift), (Int128{blocks.Top} + blocks.Height) * Size(shift)}
    {
    }

    void Visit(NodeId id, Int128 x, Int128 y)
    {
        const QuadNode& node = nodes_.At(id);
        const Int128 size = Size(node.Level);
        if (node.Population == 0 || x >= cells_.X1 || y >= cells_.Y1 || x + size <= cells_.X0 || y + size <= cells_.Y0)
            return;
        const Int128 column = x >> shift_;
        const Int128 row = y >> shift_;
        const Int128 lastRow = (y + size - 1) >> shift_;
        if (column == (x + size - 1) >> shift_ && row == lastRow) {
            Set(column, row);
            return;
        }
        if (column == (x + size - 1) >> shift_ && lastRow == row + 1 && (((y + size - 1) >> shift_) << shift_) == y + size - 1) {
            const std::uint8_t parts = Parts(id);
            if (parts & kAbove)
                Set(column, row);
            if (parts & kLast)
                Set(column, lastRow);
            return;
        }
        if (node.Level == LeafLevel) {
            for (std::uint64_t bits = Clipped(LeafBits(node), x, y, cells_); bits; bits &= bits - 1) {
                const int bit = __builtin_ctzll(bits);
                Set((x + (bit & 7)) >> shift_, (y + (bit >> 3)) >> shift_);
            }
            return;
        }
        const Int128 half = size / 2;
        for (int quarter = 0; quarter < 4; ++quarter)
            Visit(node.Child[quarter], x + (quarter & 1) * half, y + (quarter >> 1) * half);
    }

private:
    static constexpr std::uint8_t kLast = 1;    // a live cell in the node's last row
    static constexpr std::uint8_t kAbove = 2;   // a live cell above it

    std::uint8_t Parts(NodeId id)
    {
        const QuadNode& node = nodes_.At(id);
        if (node.Level == LeafLevel) {
            const std::uint64_t bits = LeafBits(node);
            return static_cast<std::uint8_t>((bits >> 56 ? kLast : 0) | (bits << 8 ? kAbove : 0));
        }
        if (const auto known = parts_.find(id); known != parts_.end())
            return known->second;
        const std::uint8_t south = Parts(node.Child[2]) | Parts(node.Child[3]);
        const bool north = nodes_.At(node.Child[0]).Population || nodes_.At(node.Child[1]).Population;
        const auto parts = static_cast<std::uint8_t>(south | (north ? kAbove : 0));
        parts_.emplace(id, parts);
        return parts;
    }

    // A block of the area; the rows of a node's two parts may lie above or below it.
    void Set(Int128 column, Int128 row)
    {
        if (row < blocks_.Top || row >= Int128{blocks_.Top} + blocks_.Height)
            return;
        const auto i = static_cast<std::size_t>(column - blocks_.Left);
        const auto line = static_cast<std::size_t>(row - blocks_.Top);
        rows_.Bits[line * rows_.WordsPerRow + i / 64] |= std::uint64_t{1} << (i % 64);
    }

    const QuadNodes& nodes_;
    const Rect& blocks_;
    int shift_;
    CellRows& rows_;
    Area cells_;
    std::unordered_map<NodeId, std::uint8_t> parts_;
};

std::uint64_t Mixed(std::uint64_t hash, std::uint64_t value)
{
    hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 31);
}

// A hash of the node's cells, the same for equal squares wherever they are.
std::uint64_t NodeHash(const QuadNodes& nodes, NodeId id, std::unordered_map<NodeId, std::uint64_t>& memo)
{
    const QuadNode& node = nodes.At(id);
    if (node.Population == 0)
        return node.Level;
    if (node.Level == LeafLevel)
        return Mixed(LeafLevel, LeafBits(node));
    if (const auto known = memo.find(id); known != memo.end())
        return known->second;
    std::uint64_t hash = node.Level;
    for (const NodeId child : node.Child)
        hash = Mixed(hash, NodeHash(nodes, child, memo));
    memo.emplace(id, hash);
    return hash;
}

}  // namespace

Int128 QuadUniverse::RootLeft() const
{
    return -Size(Level() - 1);
}

Int128 QuadUniverse::RootTop() const
{
    return 1 - Size(Level() - 1);
}

std::uint64_t QuadUniverse::Population() const
{
    return nodes_.At(root_).Population;
}

UInt128 QuadUniverse::WidePopulation() const
{
    std::unordered_map<NodeId, UInt128> memo;
    return ExactPopulation(nodes_, root_, memo);
}

bool QuadUniverse::Empty() const
{
    return nodes_.At(root_).Population == 0;
}

WideRect QuadUniverse::WideBoundingBox() const
{
    if (Empty())
        return {};
    const Int128 west = *SideFinder(nodes_, Side::West).Of(root_);
    const Int128 east = *SideFinder(nodes_, Side::East).Of(root_);
    const Int128 north = *SideFinder(nodes_, Side::North).Of(root_);
    const Int128 south = *SideFinder(nodes_, Side::South).Of(root_);
    return {RootLeft() + west, RootTop() + north, east - west + 1, south - north + 1};
}

bool QuadUniverse::InWindow() const
{
    const WideRect box = WideBoundingBox();
    return box.Width == 0 || (box.Left >= WindowLeft && box.Top >= WindowLeft && box.Left + box.Width <= WindowEnd &&
                              box.Top + box.Height <= WindowEnd);
}

Rect QuadUniverse::BoundingBox() const
{
    Int128 sides[4];
    for (const Side side : {Side::West, Side::East, Side::North, Side::South}) {
        std::optional<Int128> found;
        SideFinder(nodes_, side).In(root_, RootLeft(), RootTop(), Window, found);
        if (!found)
            return {};
        sides[static_cast<int>(side)] = *found;
    }
    return {static_cast<std::int32_t>(sides[0]), static_cast<std::int32_t>(sides[2]),
            static_cast<std::int64_t>(sides[1] - sides[0] + 1), static_cast<std::int64_t>(sides[3] - sides[2] + 1)};
}

void QuadUniverse::ReadRect(const Rect& area, CellRows& rows) const
{
    rows.Area = area;
    rows.WordsPerRow = static_cast<std::size_t>((std::max<std::int64_t>(area.Width, 0) + 63) / 64);
    rows.Bits.assign(rows.WordsPerRow * static_cast<std::size_t>(std::max<std::int64_t>(area.Height, 0)), 0);
    if (rows.Bits.empty())
        return;
    for (const Piece& across : Pieces(area.Left, area.Width)) {
        for (const Piece& down : Pieces(area.Top, area.Height)) {
            const Area part{across.Start, down.Start, across.Start + across.Length, down.Start + down.Length};
            VisitLeaves(nodes_, root_, RootLeft(), RootTop(), part, [&](std::uint64_t bits, Int128 x, Int128 y) {
                // Each leaf row's 8 bits land in one or two words of the row in the bitmap.
                const Int128 column = x - across.Start + across.Into;
                for (int r = 0; r < 8; ++r) {
                    const std::uint64_t row = (bits >> (8 * r)) & 0xFF;
                    if (!row)
                        continue;
                    const auto line = static_cast<std::size_t>(y + r - down.Start + down.Into);
                    // Cells west of the rectangle are cut away, so the row starts at column >= -7.
                    const std::int64_t at = static_cast<std::int64_t>(column);
                    const std::uint64_t placed = at < 0 ? row >> -at : row;
                    const std::int64_t start = std::max<std::int64_t>(at, 0);
                    std::uint64_t* out = &rows.Bits[line * rows.WordsPerRow + static_cast<std::size_t>(start >> 6)];
                    const int shift = static_cast<int>(start & 63);
                    out[0] |= placed << shift;
                    if (shift > 56 && static_cast<std::size_t>(start >> 6) + 1 < rows.WordsPerRow)
                        out[1] |= placed >> (64 - shift);
                }
            });
        }
    }
}

std::vector<Cell> QuadUniverse::LiveCells() const
{
    std::vector<Cell> cells;
    if (Population() > budget_ / sizeof(Cell))
        throw PatternTooLarge(TooLargeMessage(GenerationText(), budget_));
    cells.reserve(Population());
    VisitLeaves(nodes_, root_, RootLeft(), RootTop(), Window, [&](std::uint64_t bits, Int128 x, Int128 y) {
        for (; bits; bits &= bits - 1) {
            const int bit = __builtin_ctzll(bits);
            cells.push_back({static_cast<std::int32_t>(x + (bit & 7)), static_cast<std::int32_t>(y + (bit >> 3))});
        }
    });
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return std::pair(a.Y, a.X) < std::pair(b.Y, b.X); });
    return cells;
}

}  // namespace life

namespace life {

std::vector<Cell> QuadUniverse::LiveCells(const Rect& area) const
{
    if (CountCells(area) > budget_ / sizeof(Cell))
        throw PatternTooLarge(TooLargeMessage(GenerationText(), budget_));
    std::vector<Cell> cells;
    for (const Piece& across : Pieces(area.Left, area.Width))
        for (const Piece& down : Pieces(area.Top, area.Height)) {
            const Area part{across.Start, down.Start, across.Start + across.Length, down.Start + down.Length};
            VisitLeaves(nodes_, root_, RootLeft(), RootTop(), part, [&](std::uint64_t bits, Int128 x, Int128 y) {
                for (; bits; bits &= bits - 1) {
                    const int bit = __builtin_ctzll(bits);
                    cells.push_back({static_cast<std::int32_t>(x + (bit & 7)), static_cast<std::int32_t>(y + (bit >> 3))});
                }
            });
        }
    // In the rectangle's own order: rows from its top, columns from its left, wrapping around.
    const auto key = [&area](const Cell& cell) {
        return std::pair(static_cast<std::uint32_t>(cell.Y) - static_cast<std::uint32_t>(area.Top),
                         static_cast<std::uint32_t>(cell.X) - static_cast<std::uint32_t>(area.Left));
    };
    std::sort(cells.begin(), cells.end(), [&key](const Cell& a, const Cell& b) { return key(a) < key(b); });
    return cells;
}

UInt128 QuadUniverse::CountCells(const Rect& area) const
{
    std::unordered_map<NodeId, UInt128> memo;
    UInt128 total = 0;
    for (const Piece& across : Pieces(area.Left, area.Width))
        for (const Piece& down : Pieces(area.Top, area.Height)) {
            const Area part{across.Start, down.Start, across.Start + across.Length, down.Start + down.Length};
            total = SaturatingAdd(total, CountIn(nodes_, root_, RootLeft(), RootTop(), part, memo));
        }
    return total;
}

void QuadUniverse::ReadBlocks(const Rect& area, int shift, CellRows& rows) const
{
    rows.Area = area;
    rows.WordsPerRow = static_cast<std::size_t>((std::max<std::int64_t>(area.Width, 0) + 63) / 64);
    rows.Bits.assign(rows.WordsPerRow * static_cast<std::size_t>(std::max<std::int64_t>(area.Height, 0)), 0);
    if (rows.Bits.empty() || shift < 1)
        return;
    BlockReader(nodes_, area, shift, rows).Visit(root_, RootLeft(), RootTop());
}

std::uint64_t QuadUniverse::Hash() const
{
    std::unordered_map<NodeId, std::uint64_t> memo;
    return Mixed(static_cast<std::uint64_t>(Level()), NodeHash(nodes_, root_, memo));
}

}  // namespace life
