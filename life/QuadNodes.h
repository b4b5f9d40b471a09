#pragma once
// The quadtree's node store. A node of level k is a square of 2^k x 2^k cells made of four nodes
// of level k - 1; a leaf, level 3, is 8 x 8 cells held as 64 bits. Every square is stored once:
// a node is found by its four children in a hash table before a new one is made, so equal parts
// of a pattern, anywhere and at any time, are one node, and what was worked out for one of them
// (its memoised result) serves all.
//
// Nodes are named by 32-bit numbers (0 names none) and live in chunks that never move, so a
// reference stays good while nodes are made. The store holds at most as many nodes as its memory
// budget pays for; making one more throws NodesFull, and Collect then frees what is no longer
// reachable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace life {

using NodeId = std::uint32_t;

inline constexpr int LeafLevel = 3;
// The largest node: 2^100 cells a side, far more than any generation count that fits in 64 bits
// lets a pattern grow, and small enough that coordinates fit in 128 bits.
inline constexpr int MaxLevel = 100;

struct QuadNode {
    NodeId Child[4];            // north west, north east, south west, south east; a leaf's bits
    NodeId Result;              // the memoised centre ahead in time, 0 while unknown
    NodeId Next;                // the next node of the same hash bucket, or of the free list
    std::uint64_t Population;   // live cells, UINT64_MAX when that many or more
    std::uint8_t Level;         // 0 for a free slot
    std::uint8_t ResultStep;    // Result is 2^ResultStep generations ahead
    std::uint8_t Marked;
};

// Leaf cells: bit 8 * r + c is the cell in row r, column c, from the north west.
inline std::uint64_t LeafBits(const QuadNode& leaf)
{
    return std::uint64_t{leaf.Child[0]} | std::uint64_t{leaf.Child[1]} << 32;
}

// Thrown when the store is full; the store stays consistent, and Collect makes room.
struct NodesFull {};

class QuadNodes {
public:
    QuadNodes();
    QuadNodes(const QuadNodes&) = delete;
    QuadNodes& operator=(const QuadNodes&) = delete;

    const QuadNode& At(NodeId id) const { return chunks_[id >> ChunkShift][id & ChunkMask]; }
    QuadNode& At(NodeId id) { return chunks_[id >> ChunkShift][id & ChunkMask]; }

    NodeId Leaf(std::uint64_t bits);
    // The node of the four children, all of one level.
    NodeId Make(NodeId northWest, NodeId northEast, NodeId southWest, NodeId southEast);
    NodeId Empty(int level) const { return empty_[static_cast<std::size_t>(level)]; }

    // The most memory the nodes and their table may take.
    void SetBudget(std::size_t bytes);
    std::size_t Bytes() const;
    std::size_t Count() const { return count_; }
    // The most nodes the budget holds.
    std::size_t Limit() const { return limit_; }
    // Nodes made, and nodes asked for that already existed, since the store was made.
    std::uint64_t Made() const { return made_; }
    std::uint64_t Found() const { return found_; }

    // Frees every node that the roots do not reach through their children and, with
    // keepResults, through their memoised results; a result that points to a freed node is
    // forgotten. The empty nodes stay.
    void Collect(std::span<const NodeId> roots, bool keepResults);
    // Forgets every memoised result, as a new rule needs.
    void ForgetResults();

private:
    static constexpr int ChunkShift = 12;
    static constexpr NodeId ChunkMask = (NodeId{1} << ChunkShift) - 1;

    NodeId Find(std::uint64_t hash, const QuadNode& wanted);
    NodeId Add(std::uint64_t hash, const QuadNode& node);
    void Rehash(std::size_t buckets);
    void Mark(std::span<const NodeId> roots, bool keepResults);

    std::vector<std::unique_ptr<QuadNode[]>> chunks_;
    std::vector<NodeId> buckets_;
    std::vector<NodeId> empty_;
    NodeId used_ = 1;   // slots handed out so far; slot 0 is never a node
    NodeId free_ = 0;   // the free list
    std::size_t count_ = 0;
    std::size_t limit_ = 0;
    std::uint64_t made_ = 0;
    std::uint64_t found_ = 0;
};

}  // namespace life
