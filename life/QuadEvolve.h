#pragma once
// The quadtree's evolution (HashLife): the centre half of a node, 2^j generations ahead, worked
// out once per node and step size and memoised in the node.
//
// A node of level k holds enough of the plane to know its centre (level k - 1) for up to
// 2^(k-2) generations, as light travels no further. For that full step the node is cut into
// nine overlapping squares of level k - 1, each is moved half the time ahead, their centres form
// four squares that are moved the other half, and those four centres are the result. For a
// shorter step 2^j the first half takes no time (the nine centres as they are), and the second
// moves 2^j: so any power of two is one pass down the tree. Nodes of level 4 are worked out cell
// by cell, with a table of every 4 x 4 square's centre one generation later.

#include "life/NeighbourhoodTable.h"
#include "life/QuadNodes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace life {

class QuadEvolver {
public:
    explicit QuadEvolver(QuadNodes& nodes);

    // Forgets every memoised result the nodes hold, when the rule is another one.
    void SetRule(const NeighbourhoodTable& table);

    // The centre of the node (level 4 or more), 2^min(step, level - 2) generations ahead.
    NodeId Advance(NodeId node, int step);
    // The centre of the node (level 4 or more) as it is.
    NodeId Centre(NodeId node);

private:
    NodeId AdvanceLeaves(NodeId node, int step);

    QuadNodes& nodes_;
    // The 2 x 2 centre of each 4 x 4 square a generation on: bit 4 * r + c of the index is the
    // square's cell at row r, column c; bit 2 * r + c of the entry is the centre's.
    std::shared_ptr<const std::vector<std::uint8_t>> centres_;
};

}  // namespace life
