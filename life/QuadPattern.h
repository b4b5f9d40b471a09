#pragma once
// A quadtree written out as a list of its distinct nodes, each after its children: what a
// quadtree snapshot holds and what a macrocell file says, independent of any node store.
//
// Where it lies: a root of level k covers columns -2^(k-1) to 2^(k-1) - 1 and rows
// 1 - 2^(k-1) to 2^(k-1), so that a macrocell file's cells are where Golly puts them.

#include "life/Wide.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace life {

struct QuadPattern {
    struct Node {
        std::uint8_t Level = 0;        // 3 for a leaf, up to MaxLevel
        std::uint32_t Child[4] = {};   // north west, north east, south west, south east: the
                                       // 1-based place of an earlier node in Nodes, 0 for empty
        std::uint64_t Bits = 0;        // a leaf's cells: bit 8 * r + c is row r, column c
    };
    std::vector<Node> Nodes;   // the root last; none for the empty plane
    UInt128 Generation = 0;
};

// Raised for a list whose nodes do not make a quadtree (a child that is not an earlier node of
// the level below, a level out of range).
class QuadPatternError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace life
