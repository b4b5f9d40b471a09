#include "life/QuadEvolve.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace life {

namespace {

// The 8 x 8 square at (x, y) of a 16 x 16 one given as rows, as leaf bits.
std::uint64_t LeafOf(const std::uint32_t* rows, int x, int y)
{
    std::uint64_t bits = 0;
    for (int r = 0; r < 8; ++r)
        bits |= std::uint64_t{(rows[y + r] >> x) & 0xFF} << (8 * r);
    return bits;
}

// A level-4 node's 16 rows of 16 cells, bit c of a row being column c.
void RowsOf(const QuadNodes& nodes, NodeId node, std::uint32_t* rows)
{
    const QuadNode& square = nodes.At(node);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const std::uint64_t bits = LeafBits(nodes.At(square.Child[quarter]));
        const int x = (quarter & 1) * 8;
        const int y = (quarter >> 1) * 8;
        for (int r = 0; r < 8; ++r)
            rows[y + r] |= static_cast<std::uint32_t>((bits >> (8 * r)) & 0xFF) << x;
    }
}

// Every 4 x 4 square's centre a generation on, by the rule's table.
std::vector<std::uint8_t> MakeCentres(const NeighbourhoodTable& table)
{
    std::vector<std::uint8_t> centres(1 << 16);
    for (unsigned square = 0; square < centres.size(); ++square) {
        unsigned centre = 0;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                const unsigned neighbourhood = ((square >> (4 * r + c)) & 7) | ((square >> (4 * r + 4 + c)) & 7) << 3 |
                                               ((square >> (4 * r + 8 + c)) & 7) << 6;
                centre |= unsigned{table[neighbourhood]} << (2 * r + c);
            }
        }
        centres[square] = static_cast<std::uint8_t>(centre);
    }
    return centres;
}

// The centres of the rules used last, shared by every universe of the process: making them takes
// a millisecond, and most programs run a rule or two in many universes.
std::shared_ptr<const std::vector<std::uint8_t>> CentresFor(const NeighbourhoodTable& table)
{
    static std::mutex mutex;
    static std::vector<std::pair<NeighbourhoodTable, std::shared_ptr<const std::vector<std::uint8_t>>>> recent;
    constexpr std::size_t Kept = 16;
    const std::lock_guard lock(mutex);
    for (const auto& [known, centres] : recent)
        if (known == table)
            return centres;
    if (recent.size() == Kept)
        recent.erase(recent.begin());
    recent.emplace_back(table, std::make_shared<const std::vector<std::uint8_t>>(MakeCentres(table)));
    return recent.back().second;
}

}  // namespace

QuadEvolver::QuadEvolver(QuadNodes& nodes)
    : nodes_(nodes), centres_(CentresFor(MakeNeighbourhoodTable(Rule{})))
{
}

void QuadEvolver::SetRule(const NeighbourhoodTable& table)
{
    auto centres = CentresFor(table);
    if (centres == centres_)
        return;
    centres_ = std::move(centres);
    nodes_.ForgetResults();
}

NodeId QuadEvolver::Centre(NodeId node)
{
    const QuadNode square = nodes_.At(node);
    if (square.Level == LeafLevel + 1) {
        std::uint32_t rows[16] = {};
        RowsOf(nodes_, node, rows);
        return nodes_.Leaf(LeafOf(rows, 4, 4));
    }
    return nodes_.Make(nodes_.At(square.Child[0]).Child[3], nodes_.At(square.Child[1]).Child[2],
                       nodes_.At(square.Child[2]).Child[1], nodes_.At(square.Child[3]).Child[0]);
}

// 2^step generations (step 0 to 2) of a 16 x 16 square, cell by cell: each generation the
// square loses a cell on every side, and its centre 8 x 8 is what is left to read.
NodeId QuadEvolver::AdvanceLeaves(NodeId node, int step)
{
    std::uint32_t rows[16] = {};
    RowsOf(nodes_, node, rows);
    const int generations = 1 << step;
    const std::vector<std::uint8_t>& centres = *centres_;
    int size = 16;
    for (int g = 0; g < generations; ++g) {
        std::uint32_t next[16] = {};
        for (int y = 0; y + 2 < size; y += 2) {
            for (int x = 0; x + 2 < size; x += 2) {
                const unsigned square = ((rows[y] >> x) & 15) | ((rows[y + 1] >> x) & 15) << 4 |
                                        ((rows[y + 2] >> x) & 15) << 8 | ((rows[y + 3] >> x) & 15) << 12;
                const unsigned centre = centres[square];
                next[y] |= (centre & 3) << x;
                next[y + 1] |= ((centre >> 2) & 3) << x;
            }
        }
        size -= 2;
        std::copy(next, next + 16, rows);
    }
    const int offset = (size - 8) / 2;
    return nodes_.Leaf(LeafOf(rows, offset, offset));
}

NodeId QuadEvolver::Advance(NodeId node, int step)
{
    const QuadNode square = nodes_.At(node);
    const int level = square.Level;
    if (square.Population == 0)
        return nodes_.Empty(level - 1);
    const int effective = std::min(step, level - 2);
    if (square.Result && square.ResultStep == effective)
        return square.Result;

    NodeId result = 0;
    if (level == LeafLevel + 1) {
        result = AdvanceLeaves(node, effective);
    } else {
        // The nine overlapping squares of level k - 1, row by row.
        const QuadNode nw = nodes_.At(square.Child[0]);
        const QuadNode ne = nodes_.At(square.Child[1]);
        const QuadNode sw = nodes_.At(square.Child[2]);
        const QuadNode se = nodes_.At(square.Child[3]);
        const NodeId nine[9] = {
            square.Child[0],
            nodes_.Make(nw.Child[1], ne.Child[0], nw.Child[3], ne.Child[2]),
            square.Child[1],
            nodes_.Make(nw.Child[2], nw.Child[3], sw.Child[0], sw.Child[1]),
            nodes_.Make(nw.Child[3], ne.Child[2], sw.Child[1], se.Child[0]),
            nodes_.Make(ne.Child[2], ne.Child[3], se.Child[0], se.Child[1]),
            square.Child[2],
            nodes_.Make(sw.Child[1], se.Child[0], sw.Child[3], se.Child[2]),
            square.Child[3],
        };
        const bool full = effective == level - 2;
        NodeId half[9];
        for (int i = 0; i < 9; ++i)
            half[i] = full ? Advance(nine[i], step) : Centre(nine[i]);
        const NodeId quarters[4] = {
            Advance(nodes_.Make(half[0], half[1], half[3], half[4]), step),
            Advance(nodes_.Make(half[1], half[2], half[4], half[5]), step),
            Advance(nodes_.Make(half[3], half[4], half[6], half[7]), step),
            Advance(nodes_.Make(half[4], half[5], half[7], half[8]), step),
        };
        result = nodes_.Make(quarters[0], quarters[1], quarters[2], quarters[3]);
    }
    QuadNode& memo = nodes_.At(node);
    memo.Result = result;
    memo.ResultStep = static_cast<std::uint8_t>(effective);
    return result;
}

}  // namespace life
