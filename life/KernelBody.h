#pragma once
// The body of the tile evolution, included by one source file per instruction set, each
// compiled for its own target; Lanes is the number of 64-bit rows one vector holds there.
// Everything here has internal linkage so that the linker never trades one file's copy for the
// other's, and it calls no library code and no inline function of another header for the same
// reason (SideBits in Tile.h has internal linkage too).
//
// The count of live neighbours is added up bit-sliced, 64 cells per word: first, for every row,
// the west and east neighbours as shifted words and their sums with and without the cell itself
// (two bits each); then, for every row, the sums of the row above, the row below and the row's
// own west-plus-east add up to the neighbour count in four bit-planes, to which the rule applies
// as a handful of logic operations.

#include "life/Kernel.h"

#include <cstdint>

namespace life {
namespace {

typedef std::uint64_t Vector2 __attribute__((vector_size(16)));
typedef std::uint64_t Vector4 __attribute__((vector_size(32)));

template <int Lanes>
struct Vector;
template <>
struct Vector<2> {
    using Type = Vector2;
};
template <>
struct Vector<4> {
    using Type = Vector4;
};

template <int Lanes, bool Conway>
TileSummary EvolveTile(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    using V = typename Vector<Lanes>::Type;
    const auto load = [](const std::uint64_t* p) {
        V v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    };
    const auto store = [](std::uint64_t* p, V v) { __builtin_memcpy(p, &v, sizeof v); };
    const auto splat = [](std::uint64_t word) {
        V v;
        for (int i = 0; i < Lanes; ++i)
            v[i] = word;
        return v;
    };

    const std::uint64_t* centre = input.In[0];
    const std::uint64_t* west = input.In[1 + West];
    const std::uint64_t* east = input.In[1 + East];

    // Row sums: Full* of west + cell + east for rows -1 to 64 (index + 1), Side* of west + east
    // for rows 0 to 63; bit-plane 0 and bit-plane 1 of each.
    alignas(32) std::uint64_t full0[TileSize + 2], full1[TileSize + 2];
    alignas(32) std::uint64_t side0[TileSize], side1[TileSize];

    for (int y = 0; y < TileSize; y += Lanes) {
        const V c = load(centre + y);
        const V w = (c << 1) | (load(west + y) >> 63);
        const V e = (c >> 1) | (load(east + y) << 63);
        const V s0 = w ^ e;
        const V s1 = w & e;
        store(side0 + y, s0);
        store(side1 + y, s1);
        store(full0 + y + 1, s0 ^ c);
        store(full1 + y + 1, s1 | (s0 & c));
    }
    // The rows beyond the north and south edges, from the three tiles on either side.
    const auto edgeRow = [&](int index, std::uint64_t c, std::uint64_t westWord, std::uint64_t eastWord) {
        const std::uint64_t w = (c << 1) | (westWord >> 63);
        const std::uint64_t e = (c >> 1) | (eastWord << 63);
        full0[index] = w ^ e ^ c;
        full1[index] = (w & e) | ((w ^ e) & c);
    };
    constexpr int Last = TileSize - 1;
    edgeRow(0, input.In[1 + North][Last], input.In[1 + NorthWest][Last], input.In[1 + NorthEast][Last]);
    edgeRow(TileSize + 1, input.In[1 + South][0], input.In[1 + SouthWest][0], input.In[1 + SouthEast][0]);

    V changed = splat(0);
    V any = splat(0);
    std::uint64_t changedTop = 0;
    std::uint64_t changedBottom = 0;
    for (int y = 0; y < TileSize; y += Lanes) {
        const V a0 = load(full0 + y), a1 = load(full1 + y);           // row above
        const V b0 = load(full0 + y + 2), b1 = load(full1 + y + 2);   // row below
        const V m0 = load(side0 + y), m1 = load(side1 + y);
        const V c = load(centre + y);

        // Neighbour count n3 n2 n1 n0, from 0 to 8.
        const V x = a0 ^ b0;
        const V n0 = x ^ m0;
        const V carry = (a0 & b0) | (x & m0);
        const V t = a1 ^ b1;
        const V twos = t ^ m1;
        const V fours = (a1 & b1) | (t & m1);
        const V n1 = twos ^ carry;
        const V more = twos & carry;
        const V n2 = fours ^ more;

        V next;
        if constexpr (Conway) {
            // Two or three neighbours (8 leaves n1 clear): alive with three, or with two if alive.
            next = n1 & ~n2 & (n0 | c);
        } else {
            // A multiplexer tree over the count's bits, its leaves the rule's masks for a dead
            // cell, flipped where the cell lives and survival differs from birth.
            V leaf[8];
            for (int n = 0; n < 8; ++n)
                leaf[n] = splat(rule.Dead[n]) ^ (c & splat(rule.Flip[n]));
            V pair[4];
            for (int n = 0; n < 4; ++n)
                pair[n] = leaf[2 * n] ^ (n0 & (leaf[2 * n + 1] ^ leaf[2 * n]));
            const V low = pair[0] ^ (n1 & (pair[1] ^ pair[0]));
            const V high = pair[2] ^ (n1 & (pair[3] ^ pair[2]));
            const V seven = low ^ (n2 & (high ^ low));
            const V eight = splat(rule.Dead[8]) ^ (c & splat(rule.Flip[8]));
            const V n3 = fours & more;
            next = seven ^ (n3 & (eight ^ seven));
        }
        const V difference = next ^ load(out + y);
        if (y == 0)
            changedTop = difference[0];
        if (y == TileSize - Lanes)
            changedBottom = difference[Lanes - 1];
        changed |= difference;
        any |= next;
        store(out + y, next);
    }

    std::uint64_t changedWord = 0;
    std::uint64_t anyWord = 0;
    for (int i = 0; i < Lanes; ++i) {
        changedWord |= changed[i];
        anyWord |= any[i];
    }
    // Built member by member, which calls no constructor that another file might compile.
    return TileSummary{anyWord != 0, changedWord != 0, SideBits(out[0], out[Last], anyWord),
                       SideBits(changedTop, changedBottom, changedWord)};
}

}  // namespace
}  // namespace life
