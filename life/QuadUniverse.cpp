// The quadtree universe's state and how it changes: loading from cells and from node lists,
// the rule, the steps with the room they need, collection under the memory budget, snapshots.

#include "life/QuadUniverse.h"

#include <algorithm>
#include <new>
#include <unordered_set>
#include <unordered_map>
#include <utility>

namespace life {

namespace {

// The level that loads cells: 2^33 cells a side holds every 32-bit column and row.
constexpr int WindowLevel = 33;

// Spreads the low 32 bits of v to the even bits of the result.
std::uint64_t Spread(std::uint64_t v)
{
    v &= 0xFFFFFFFFull;
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    v = (v | v << 8) & 0x00FF00FF00FF00FFull;
    v = (v | v << 4) & 0x0F0F0F0F0F0F0F0Full;
    v = (v | v << 2) & 0x3333333333333333ull;
    v = (v | v << 1) & 0x5555555555555555ull;
    return v;
}

// The leaf's cells moved by (dx, dy) cells, dx and dy 4 or -4: what a quarter of it is in the
// leaf beside it.
std::uint64_t Moved(std::uint64_t bits, int dx, int dy)
{
    std::uint64_t moved = 0;
    for (int r = 0; r < 8; ++r) {
        const int to = r + dy;
        if (to < 0 || to > 7)
            continue;
        const std::uint64_t row = (bits >> (8 * r)) & 0xFF;
        const std::uint64_t shifted = dx > 0 ? (row << dx) & 0xFF : row >> -dx;
        moved |= shifted << (8 * to);
    }
    return moved;
}

[[noreturn]] void TooLarge(UInt128 generation, std::size_t budget)
{
    throw PatternTooLarge(TooLargeMessage(DecimalText(generation), budget));
}

}  // namespace

QuadUniverse::QuadUniverse()
    : evolver_(nodes_)
{
    nodes_.SetBudget(budget_);
    root_ = nodes_.Empty(LeafLevel + 1);
}

void QuadUniverse::SetMemoryBudget(std::size_t bytes)
{
    budget_ = bytes;
    nodes_.SetBudget(bytes);
}

bool QuadUniverse::Runs(const Rule& rule)
{
    return !(rule.Birth & 1) && rule.Bounds.Shape == Topology::Unbounded;
}

void QuadUniverse::SetRule(const Rule& rule)
{
    if (rule.Birth & 1)
        throw RuleError("The rule \"" + RuleText(rule) +
                        "\" has B0 (birth on cells without live neighbours), which the quadtree does not "
                        "run; the tiles do.");
    if (rule.Bounds.Shape != Topology::Unbounded)
        throw RuleError("The rule \"" + RuleText(rule) +
                        "\" runs on a bounded grid, which the quadtree does not run; the tiles do.");
    rule_ = rule;
    evolver_.SetRule(MakeNeighbourhoodTable(rule));
}

void QuadUniverse::Clear()
{
    root_ = nodes_.Empty(LeafLevel + 1);
    generation_ = 0;
    Collect();
}

// Frees what the current generation does not need. Memoised results are kept while they leave
// room; when they do not, they go too.
void QuadUniverse::Collect()
{
    const NodeId roots[] = {root_};
    nodes_.Collect(roots, true);
    if (nodes_.Count() * 2 > nodes_.Limit())
        nodes_.Collect(roots, false);
}

// Cells go to leaves keyed by their place in the Z order of leaves of a level-33 root, so that
// every node's leaves lie together once sorted.
void QuadUniverse::Load(std::span<const Cell> cells)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> leaves;
    try {
        leaves.reserve(cells.size());
        const std::int64_t half = std::int64_t{1} << (WindowLevel - 1);
        for (const Cell& cell : cells) {
            const auto column = static_cast<std::uint64_t>(std::int64_t{cell.X} + half);
            const auto row = static_cast<std::uint64_t>(std::int64_t{cell.Y} - 1 + half);
            leaves.emplace_back(Spread(column >> 3) | Spread(row >> 3) << 1, std::uint64_t{1} << ((row & 7) * 8 + (column & 7)));
        }
        std::sort(leaves.begin(), leaves.end());
        std::size_t out = 0;
        for (std::size_t i = 0; i < leaves.size(); ++out) {
            leaves[out] = leaves[i];
            for (++i; i < leaves.size() && leaves[i].first == leaves[out].first; ++i)
                leaves[out].second |= leaves[i].second;
        }
        leaves.resize(out);
    } catch (const std::bad_alloc&) {
        TooLarge(0, budget_);
    }
    for (int attempt = 0;; ++attempt) {
        try {
            const NodeId root = Shrink(Build(leaves, WindowLevel));
            root_ = root;
            generation_ = 0;
            return;
        } catch (const NodesFull&) {
            if (attempt)
                TooLarge(0, budget_);
            Collect();
        }
    }
}

NodeId QuadUniverse::Build(std::span<const std::pair<std::uint64_t, std::uint64_t>> leaves, int level)
{
    if (leaves.empty())
        return nodes_.Empty(level);
    if (level == LeafLevel)
        return nodes_.Leaf(leaves.front().second);
    // The two bits of the Z order that say which quarter of this node a leaf is in.
    const int shift = 2 * (level - LeafLevel - 1);
    NodeId quarters[4];
    for (std::uint64_t quarter = 0; quarter < 4; ++quarter) {
        const auto end = std::partition_point(leaves.begin(), leaves.end(), [&](const auto& leaf) {
            return ((leaf.first >> shift) & 3) <= quarter;
        });
        const auto count = static_cast<std::size_t>(end - leaves.begin());
        quarters[quarter] = Build(leaves.first(count), level - 1);
        leaves = leaves.subspan(count);
    }
    return nodes_.Make(quarters[0], quarters[1], quarters[2], quarters[3]);
}

void QuadUniverse::Load(const QuadPattern& pattern)
{
    for (int attempt = 0;; ++attempt) {
        try {
            root_ = Shrink(Built(pattern));
            generation_ = pattern.Generation;
            return;
        } catch (const NodesFull&) {
            if (attempt)
                TooLarge(pattern.Generation, budget_);
            Collect();
        }
    }
}

// The pattern's nodes made in the store, checked on the way; the root at level 4 or more.
NodeId QuadUniverse::Built(const QuadPattern& pattern)
{
    if (pattern.Nodes.empty())
        return nodes_.Empty(LeafLevel + 1);
    std::vector<NodeId> made;
    made.reserve(pattern.Nodes.size());
    for (const QuadPattern::Node& node : pattern.Nodes) {
        if (node.Level < LeafLevel || node.Level > MaxLevel)
            throw QuadPatternError("A node of the pattern has level " + std::to_string(node.Level) + ", outside 3 to " +
                                   std::to_string(MaxLevel) + ".");
        if (node.Level == LeafLevel) {
            made.push_back(nodes_.Leaf(node.Bits));
            continue;
        }
        NodeId children[4];
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t child = node.Child[i];
            if (child > made.size() || (child && pattern.Nodes[child - 1].Level != node.Level - 1))
                throw QuadPatternError("A node of the pattern has a child that is not an earlier node of the level below.");
            children[i] = child ? made[child - 1] : nodes_.Empty(node.Level - 1);
        }
        made.push_back(nodes_.Make(children[0], children[1], children[2], children[3]));
    }
    const NodeId root = made.back();
    if (nodes_.At(root).Level > LeafLevel)
        return root;
    // A leaf alone: its quarters become the centre of a level-4 node.
    const std::uint64_t bits = LeafBits(nodes_.At(root));
    const std::uint64_t quarter = 0x0F0F0F0Full;
    return nodes_.Make(nodes_.Leaf(Moved(bits & quarter, 4, 4)), nodes_.Leaf(Moved(bits & quarter << 4, -4, 4)),
                       nodes_.Leaf(Moved(bits & quarter << 32, 4, -4)), nodes_.Leaf(Moved(bits & quarter << 36, -4, -4)));
}

QuadPattern QuadUniverse::Save() const
{
    QuadPattern pattern;
    pattern.Generation = generation_;
    if (nodes_.At(root_).Population == 0)
        return pattern;
    std::unordered_map<NodeId, std::uint32_t> places;
    // Children before parents: a node is written once all four of its children are.
    std::vector<std::pair<NodeId, int>> stack{{root_, 0}};
    while (!stack.empty()) {
        auto& [id, next] = stack.back();
        const QuadNode& node = nodes_.At(id);
        if (node.Level > LeafLevel && next < 4) {
            const NodeId child = node.Child[next++];
            if (nodes_.At(child).Population && !places.contains(child))
                stack.emplace_back(child, 0);
            continue;
        }
        QuadPattern::Node& out = pattern.Nodes.emplace_back();
        out.Level = node.Level;
        if (node.Level == LeafLevel) {
            out.Bits = LeafBits(node);
        } else {
            for (int i = 0; i < 4; ++i)
                out.Child[i] = nodes_.At(node.Child[i]).Population ? places.at(node.Child[i]) : 0;
        }
        places.emplace(id, static_cast<std::uint32_t>(pattern.Nodes.size()));
        stack.pop_back();
    }
    return pattern;
}

// Whether every live cell is in the node's centre half: of each quarter, all but the grandchild
// next to the centre empty.
bool QuadUniverse::RingEmpty(NodeId root) const
{
    const QuadNode& node = nodes_.At(root);
    const NodeId empty = nodes_.Empty(node.Level - 2);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QuadNode& child = nodes_.At(node.Child[quarter]);
        for (int i = 0; i < 4; ++i)
            if (i != 3 - quarter && child.Child[i] != empty)
                return false;
    }
    return true;
}

// Whether every live cell is in the node's centre quarter (level 6 or more): within the centre
// half, and of the grandchildren next to the centre, all but the great-grandchild next to it
// empty.
bool QuadUniverse::QuarterEmpty(NodeId root) const
{
    if (!RingEmpty(root))
        return false;
    const QuadNode& node = nodes_.At(root);
    const NodeId empty = nodes_.Empty(node.Level - 3);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QuadNode& inner = nodes_.At(nodes_.At(node.Child[quarter]).Child[3 - quarter]);
        for (int i = 0; i < 4; ++i)
            if (i != 3 - quarter && inner.Child[i] != empty)
                return false;
    }
    return true;
}

// One level more, the old root in the middle.
NodeId QuadUniverse::Expand(NodeId root)
{
    const QuadNode node = nodes_.At(root);
    const NodeId e = nodes_.Empty(node.Level - 1);
    return nodes_.Make(nodes_.Make(e, e, e, node.Child[0]), nodes_.Make(e, e, node.Child[1], e),
                       nodes_.Make(e, node.Child[2], e, e), nodes_.Make(node.Child[3], e, e, e));
}

// The root without the empty border around its pattern, down to level 4.
NodeId QuadUniverse::Shrink(NodeId root)
{
    while (nodes_.At(root).Level > LeafLevel + 1 && RingEmpty(root))
        root = evolver_.Centre(root);
    return root;
}

// The root with room for 2^step generations: level step + 3 or more, the pattern inside its
// centre quarter, so that in 2^step <= 2^(level-3) generations nothing can reach past the centre
// half that the step gives back.
NodeId QuadUniverse::Grown(NodeId root, int step)
{
    while (nodes_.At(root).Level < std::max(step + 3, LeafLevel + 3) || !QuarterEmpty(root)) {
        if (nodes_.At(root).Level == MaxLevel)
            TooLarge(generation_ + 1, budget_);
        root = Expand(root);
    }
    return root;
}

void QuadUniverse::StepPower(int step)
{
    if (nodes_.At(root_).Population == 0) {
        generation_ += UInt128{1} << step;
        return;
    }
    for (int attempt = 0;; ++attempt) {
        try {
            root_ = evolver_.Advance(Grown(root_, step), step);
            generation_ += UInt128{1} << step;
            break;
        } catch (const NodesFull&) {
            if (attempt == 0) {
                Collect();
                continue;
            }
            if (step == 0)
                TooLarge(generation_ + 1, budget_);
            Collect();
            StepPower(step - 1);
            StepPower(step - 1);
            return;
        }
    }
    try {
        root_ = Shrink(root_);
    } catch (const NodesFull&) {
        // The root keeps its border; the next step collects.
    }
}

void QuadUniverse::Step(std::uint64_t count)
{
    for (int step = 0; step < 64; ++step)
        if ((count >> step) & 1)
            StepPower(step);
}

double QuadUniverse::HitRate() const
{
    const double asked = static_cast<double>(nodes_.Made() + nodes_.Found());
    return asked > 0 ? static_cast<double>(nodes_.Found()) / asked : 0.0;
}

std::size_t QuadUniverse::DistinctNodes() const
{
    std::unordered_set<NodeId> seen;
    std::vector<NodeId> stack{root_};
    while (!stack.empty()) {
        const NodeId id = stack.back();
        stack.pop_back();
        const QuadNode& node = nodes_.At(id);
        if (node.Population == 0 || !seen.insert(id).second || node.Level == LeafLevel)
            continue;
        stack.insert(stack.end(), std::begin(node.Child), std::end(node.Child));
    }
    return seen.size();
}

}  // namespace life
