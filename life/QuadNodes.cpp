#include "life/QuadNodes.h"

#include <algorithm>

namespace life {

namespace {

constexpr std::size_t FirstBuckets = std::size_t{1} << 12;

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 31;
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return h;
}

std::uint64_t HashOf(const QuadNode& node)
{
    std::uint64_t h = node.Level;
    for (const NodeId child : node.Child)
        h = h * 0xFF51AFD7ED558CCDull + child;
    return Mix(h);
}

bool SameSquare(const QuadNode& a, const QuadNode& b)
{
    return a.Level == b.Level && a.Child[0] == b.Child[0] && a.Child[1] == b.Child[1] && a.Child[2] == b.Child[2] &&
           a.Child[3] == b.Child[3];
}

// Per node its slot and its share of the hash table, which has up to two buckets a node.
constexpr std::size_t BytesPerNode = sizeof(QuadNode) + 2 * sizeof(NodeId);

}  // namespace

QuadNodes::QuadNodes()
{
    buckets_.assign(FirstBuckets, 0);
    limit_ = SIZE_MAX;
    empty_.assign(MaxLevel + 1, 0);
    empty_[LeafLevel] = Leaf(0);
    for (int level = LeafLevel + 1; level <= MaxLevel; ++level) {
        const NodeId child = empty_[static_cast<std::size_t>(level - 1)];
        empty_[static_cast<std::size_t>(level)] = Make(child, child, child, child);
    }
}

void QuadNodes::SetBudget(std::size_t bytes)
{
    // The empty nodes always fit, whatever the budget.
    limit_ = std::max<std::size_t>(bytes / BytesPerNode, 2 * MaxLevel);
}

std::size_t QuadNodes::Bytes() const
{
    return chunks_.size() * (std::size_t{1} << ChunkShift) * sizeof(QuadNode) + buckets_.size() * sizeof(NodeId);
}

NodeId QuadNodes::Find(std::uint64_t hash, const QuadNode& wanted)
{
    for (NodeId id = buckets_[hash & (buckets_.size() - 1)]; id; id = At(id).Next)
        if (SameSquare(At(id), wanted))
            return id;
    return 0;
}

NodeId QuadNodes::Add(std::uint64_t hash, const QuadNode& node)
{
    if (count_ >= limit_)
        throw NodesFull{};
    NodeId id = free_;
    if (id) {
        free_ = At(id).Next;
    } else {
        if ((used_ >> ChunkShift) >= chunks_.size())
            chunks_.push_back(std::make_unique<QuadNode[]>(std::size_t{1} << ChunkShift));
        id = used_++;
    }
    QuadNode& slot = At(id);
    slot = node;
    const std::size_t bucket = hash & (buckets_.size() - 1);
    slot.Next = buckets_[bucket];
    buckets_[bucket] = id;
    ++count_;
    ++made_;
    if (count_ > buckets_.size())
        Rehash(buckets_.size() * 2);
    return id;
}

void QuadNodes::Rehash(std::size_t buckets)
{
    std::vector<NodeId> table(buckets, 0);
    for (NodeId id = 1; id < used_; ++id) {
        QuadNode& node = At(id);
        if (!node.Level)
            continue;
        const std::size_t bucket = HashOf(node) & (buckets - 1);
        node.Next = table[bucket];
        table[bucket] = id;
    }
    buckets_.swap(table);
}

NodeId QuadNodes::Leaf(std::uint64_t bits)
{
    QuadNode node{};
    node.Child[0] = static_cast<NodeId>(bits);
    node.Child[1] = static_cast<NodeId>(bits >> 32);
    node.Level = LeafLevel;
    const std::uint64_t hash = HashOf(node);
    if (const NodeId id = Find(hash, node)) {
        ++found_;
        return id;
    }
    node.Population = static_cast<std::uint64_t>(__builtin_popcountll(bits));
    return Add(hash, node);
}

NodeId QuadNodes::Make(NodeId northWest, NodeId northEast, NodeId southWest, NodeId southEast)
{
    QuadNode node{};
    node.Child[0] = northWest;
    node.Child[1] = northEast;
    node.Child[2] = southWest;
    node.Child[3] = southEast;
    node.Level = static_cast<std::uint8_t>(At(northWest).Level + 1);
    const std::uint64_t hash = HashOf(node);
    if (const NodeId id = Find(hash, node)) {
        ++found_;
        return id;
    }
    std::uint64_t population = 0;
    for (const NodeId child : node.Child) {
        const std::uint64_t part = At(child).Population;
        population = part > UINT64_MAX - population ? UINT64_MAX : population + part;
    }
    node.Population = population;
    return Add(hash, node);
}

void QuadNodes::Mark(std::span<const NodeId> roots, bool keepResults)
{
    std::vector<NodeId> stack(roots.begin(), roots.end());
    stack.insert(stack.end(), empty_.begin() + LeafLevel, empty_.end());
    while (!stack.empty()) {
        const NodeId id = stack.back();
        stack.pop_back();
        QuadNode& node = At(id);
        if (!id || node.Marked)
            continue;
        node.Marked = 1;
        if (node.Level > LeafLevel)
            stack.insert(stack.end(), std::begin(node.Child), std::end(node.Child));
        if (keepResults && node.Result)
            stack.push_back(node.Result);
    }
}

void QuadNodes::Collect(std::span<const NodeId> roots, bool keepResults)
{
    Mark(roots, keepResults);
    for (NodeId& head : buckets_) {
        NodeId* link = &head;
        while (NodeId id = *link) {
            QuadNode& node = At(id);
            if (node.Marked) {
                link = &node.Next;
                continue;
            }
            *link = node.Next;
            node.Level = 0;
            node.Next = free_;
            free_ = id;
            --count_;
        }
    }
    for (NodeId id = 1; id < used_; ++id) {
        QuadNode& node = At(id);
        if (!node.Level)
            continue;
        if (node.Result && !At(node.Result).Level)
            node.Result = 0;
        node.Marked = 0;
    }
}

void QuadNodes::ForgetResults()
{
    for (NodeId id = 1; id < used_; ++id)
        At(id).Result = 0;
}

}  // namespace life
