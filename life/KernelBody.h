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
// as a handful of logic operations. An isotropic rule also needs the eight neighbours one by one:
// the first pass keeps each row's west and east words, and the second works out from them the
// features that tell the shapes of a count apart (Kernel.h) and corrects the outcome of the counts
// that depend on the shape.

#include "life/Kernel.h"
#include "life/WordVector.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace life {
namespace {

enum class Kind { Conway, Totalistic, Isotropic };

// Where an isotropic rule's outcome differs from its masks' (the base outcome of each count):
// the rows above, at and below come from west, row and east at offsets 0, 1 and 2; c is the
// cells themselves and n0 to n2 the low bits of their neighbour counts.
template <typename V, typename Load, typename Splat>
V ShapeCorrection(const RuleMasks& rule, const std::uint64_t* west, const std::uint64_t* row,
                  const std::uint64_t* east, V c, V n0, V n1, V n2, Load load, Splat splat)
{
    const V nw = load(west), n = load(row), ne = load(east);
    const V w = load(west + 1), e = load(east + 1);
    const V sw = load(west + 2), s = load(row + 2), se = load(east + 2);

    // Literal 2f is feature f, 2f + 1 its negation; the last one is all ones.
    V literal[RuleMasks::LiteralCount];
    const auto set = [&](Feature feature, V value) {
        literal[2 * feature] = value;
        literal[2 * feature + 1] = ~value;
    };
    const std::uint32_t needed = rule.Features;
    const auto needs = [needed](Feature feature) { return (needed >> feature) & 1; };
    literal[RuleMasks::Always] = splat(~std::uint64_t{0});
    const V countBits[3] = {n0, n1, n2};
    for (int bit = 0; bit < 3; ++bit) {
        literal[RuleMasks::CountBit + 2 * bit] = countBits[bit];
        literal[RuleMasks::CountBit + 2 * bit + 1] = ~countBits[bit];
    }
    {
        const V s1 = n ^ s, c1 = n & s, s2 = e ^ w, c2 = e & w;
        set(EdgeCount0, s1 ^ s2);
        set(EdgeCount1, (s1 & s2) ^ c1 ^ c2);
        set(EdgeCount2, c1 & c2);
        set(OppositeEdges, c1 | c2);
    }
    if (needs(AdjacentEdges))
        set(AdjacentEdges, (n | s) & (e | w));
    if (needs(AdjacentCorners))
        set(AdjacentCorners, (ne | sw) & (nw | se));
    if (needs(OppositeCorners))
        set(OppositeCorners, (ne & sw) | (nw & se));
    if (needs(CornerWithBothEdges))
        set(CornerWithBothEdges, (n & ((ne & e) | (nw & w))) | (s & ((se & e) | (sw & w))));
    if (needs(EdgeWithBothCorners))
        set(EdgeWithBothCorners, (n & ne & nw) | (s & se & sw) | (e & ne & se) | (w & nw & sw));
    if (needs(CornerWithAnEdge))
        set(CornerWithAnEdge, (ne & (n | e)) | (se & (s | e)) | (sw & (s | w)) | (nw & (n | w)));
    if (needs(DeadCornerWithBothEdges))
        set(DeadCornerWithBothEdges, ~((n | ne | e) & (n | nw | w) & (s | se | e) & (s | sw | w)));
    if (needs(DeadEdgeWithBothCorners))
        set(DeadEdgeWithBothCorners, ~((n | ne | nw) & (s | se | sw) & (e | ne | se) & (w | nw | sw)));
    if (needs(DeadCornerWithAnEdge))
        set(DeadCornerWithAnEdge, ~((ne | (n & e)) & (se | (s & e)) & (sw | (s & w)) & (nw | (n & w))));

    V correction = splat(0);
    for (int g = 0; g < rule.GroupCount; ++g) {
        const RuleMasks::Group& group = rule.Groups[g];
        const V count = literal[group.CountLiterals[0]] & literal[group.CountLiterals[1]] & literal[group.CountLiterals[2]];
        const RuleMasks::Term* term = rule.Terms + group.FirstTerm;
        V birth = splat(0), survival = splat(0);
        for (int t = 0; t < group.BirthTerms; ++t, ++term)
            birth |= literal[term->Literals[0]] & literal[term->Literals[1]] & literal[term->Literals[2]];
        for (int t = 0; t < group.SurvivalTerms; ++t, ++term)
            survival |= literal[term->Literals[0]] & literal[term->Literals[1]] & literal[term->Literals[2]];
        correction |= count & (birth ^ (c & (birth ^ survival)));
    }
    return correction;
}

// The rows one up from a block of rows (lane i holds lane i - 1 of `block`, lane 0 the last lane
// of `before`) and one down (lane i holds lane i + 1, the last lane the first one of `after`).
template <typename V, std::size_t... I>
V RowsUp(V before, V block, std::index_sequence<I...>)
{
    return __builtin_shufflevector(before, block, (sizeof...(I) - 1 + I)...);
}
template <typename V, std::size_t... I>
V RowsDown(V block, V after, std::index_sequence<I...>)
{
    return __builtin_shufflevector(block, after, (1 + I)...);
}
template <typename V>
V RowsUp(V before, V block)
{
    return RowsUp(before, block, std::make_index_sequence<sizeof(V) / sizeof(std::uint64_t)>());
}
template <typename V>
V RowsDown(V block, V after)
{
    return RowsDown(block, after, std::make_index_sequence<sizeof(V) / sizeof(std::uint64_t)>());
}

template <int Lanes, Kind RuleKind>
TileSummary EvolveTile(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    using W = WordVector<Lanes>;
    using V = typename W::V;
    const auto load = [](const std::uint64_t* p) { return W::Load(p); };
    const auto store = [](std::uint64_t* p, V v) { W::Store(p, v); };
    const auto splat = [](std::uint64_t word) { return W::Splat(word); };

    const std::uint64_t* centre = input.In[0];
    const std::uint64_t* west = input.In[1 + West];
    const std::uint64_t* east = input.In[1 + East];

    constexpr bool Isotropic = RuleKind == Kind::Isotropic;
    constexpr int Last = TileSize - 1;
    // The row sums of a block of rows: Full* of west + cell + east, Side* of west + east;
    // bit-plane 0 and bit-plane 1 of each; and the rows' west and east neighbours.
    struct Sums {
        V Full0, Full1, Side0, Side1, West, East;
    };
    const auto sums = [](V c, V westWords, V eastWords) {
        const V w = (c << 1) | (westWords >> 63);
        const V e = (c >> 1) | (eastWords << 63);
        const V s0 = w ^ e;
        const V s1 = w & e;
        return Sums{s0 ^ c, s1 | (s0 & c), s0, s1, w, e};
    };
    // The rows beyond the north and south edges, from the three tiles on either side, as the row
    // sums of a block with that row in the given lane.
    const auto edge = [&](int lane, const std::uint64_t* c, const std::uint64_t* westWords, const std::uint64_t* eastWords) {
        V rows = splat(0), westRows = splat(0), eastRows = splat(0);
        rows[lane] = *c;
        westRows[lane] = *westWords;
        eastRows[lane] = *eastWords;
        return sums(rows, westRows, eastRows);
    };
    const Sums north = edge(Lanes - 1, input.In[1 + North] + Last, input.In[1 + NorthWest] + Last, input.In[1 + NorthEast] + Last);
    const auto south = [&] { return edge(0, input.In[1 + South], input.In[1 + SouthWest], input.In[1 + SouthEast]); };
    // With AVX-512 the sums of the block before, this block and the block after stay in
    // registers, a lane move away from the rows above and below. The narrower sets, whose moves
    // across a register cost more than a load, keep every row's sums in arrays and load the rows
    // above and below one word earlier or later: Full* for rows -1 to 64 (index + 1), Side* for
    // rows 0 to 63.
    constexpr bool InRegisters = Lanes == 8;
    // An isotropic rule also keeps each row's west neighbours, cells and east neighbours, rows
    // -1 to 64 (it has no AVX-512 version here: KernelAvx512.cpp looks its rules up).
    static_assert(!(InRegisters && Isotropic));
    alignas(64) std::uint64_t full0[TileSize + 2], full1[TileSize + 2];
    alignas(64) std::uint64_t side0[TileSize], side1[TileSize];
    alignas(64) std::uint64_t westOf[TileSize + 2], rowOf[TileSize + 2], eastOf[TileSize + 2];
    if constexpr (!InRegisters) {
        for (int y = 0; y < TileSize; y += Lanes) {
            const V c = load(centre + y);
            const Sums row = sums(c, load(west + y), load(east + y));
            store(full0 + y + 1, row.Full0);
            store(full1 + y + 1, row.Full1);
            store(side0 + y, row.Side0);
            store(side1 + y, row.Side1);
            if constexpr (Isotropic) {
                store(westOf + y + 1, row.West);
                store(rowOf + y + 1, c);
                store(eastOf + y + 1, row.East);
            }
        }
        const Sums below = south();
        const auto edgeRow = [&](int index, const Sums& sums, int lane, std::uint64_t c) {
            full0[index] = sums.Full0[lane];
            full1[index] = sums.Full1[lane];
            westOf[index] = sums.West[lane];
            rowOf[index] = c;
            eastOf[index] = sums.East[lane];
        };
        edgeRow(0, north, Lanes - 1, input.In[1 + North][Last]);
        edgeRow(TileSize + 1, below, 0, input.In[1 + South][0]);
    }
    // The rule's masks in registers: the stores below could otherwise be taken to change them.
    V dead[9], flip[9];
    for (int n = 0; n <= 8; ++n) {
        dead[n] = splat(rule.Dead[n]);
        flip[n] = splat(rule.Flip[n]);
    }
    // An isotropic rule whose counts, shapes aside, are Conway's takes Conway's short way.
    const bool conwayBase = RuleKind == Kind::Isotropic && rule.ConwayBase;
    V changed = splat(0);
    V any = splat(0);
    std::uint64_t changedTop = 0;
    std::uint64_t changedBottom = 0;
    Sums before = north;
    Sums here = sums(load(centre), load(west), load(east));
    for (int y = 0; y < TileSize; y += Lanes) {
        V a0, a1, b0, b1, m0, m1;   // the sums of the rows above and below, and the side sums
        if constexpr (InRegisters) {
            const Sums after = y + Lanes < TileSize ? sums(load(centre + y + Lanes), load(west + y + Lanes), load(east + y + Lanes))
                                                    : south();
            a0 = RowsUp(before.Full0, here.Full0);
            a1 = RowsUp(before.Full1, here.Full1);
            b0 = RowsDown(here.Full0, after.Full0);
            b1 = RowsDown(here.Full1, after.Full1);
            m0 = here.Side0;
            m1 = here.Side1;
            before = here;
            here = after;
        } else {
            a0 = load(full0 + y);
            a1 = load(full1 + y);
            b0 = load(full0 + y + 2);
            b1 = load(full1 + y + 2);
            m0 = load(side0 + y);
            m1 = load(side1 + y);
        }
        const V c = load(centre + y);

        // Neighbour count n3 n2 n1 n0, from 0 to 8. Written out here, not shared with the
        // bit-plane evolution's adder (PlaneKernelBody.h): through the shared function the
        // compiler schedules the totalistic kernels otherwise, and the AVX-512 one runs some 10%
        // slower.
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
        if (RuleKind == Kind::Conway || conwayBase) {
            // Two or three neighbours (8 leaves n1 clear): alive with three, or with two if alive.
            next = n1 & ~n2 & (n0 | c);
        } else {
            // A multiplexer tree over the count's bits, its leaves the rule's masks for a dead
            // cell, flipped where the cell lives and survival differs from birth.
            V leaf[8];
            for (int n = 0; n < 8; ++n)
                leaf[n] = dead[n] ^ (c & flip[n]);
            V pair[4];
            for (int n = 0; n < 4; ++n)
                pair[n] = leaf[2 * n] ^ (n0 & (leaf[2 * n + 1] ^ leaf[2 * n]));
            const V low = pair[0] ^ (n1 & (pair[1] ^ pair[0]));
            const V high = pair[2] ^ (n1 & (pair[3] ^ pair[2]));
            const V seven = low ^ (n2 & (high ^ low));
            const V eight = dead[8] ^ (c & flip[8]);
            const V n3 = fours & more;
            next = seven ^ (n3 & (eight ^ seven));
        }
        if constexpr (Isotropic)
            next ^= ShapeCorrection<V>(rule, westOf + y, rowOf + y, eastOf + y, c, n0, n1, n2, load, splat);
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
