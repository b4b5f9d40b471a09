#pragma once
// The body of the bit-plane evolution (PlaneKernel.h), included by one source file per
// instruction set, each compiled for its own target; Lanes is the number of 64-bit words one
// vector holds there. As in KernelBody.h, everything here has internal linkage and calls no
// library code, so that the linker never trades one file's copy for the other's.
//
// The live neighbours of 64 cells are counted bit-sliced: the west and east neighbours are the
// row's words shifted by one, with the bit that crosses from the next word; a row's three cells
// (or two, for the cell's own row) add up to two bit-planes, and the rows above, at and below
// add up to the count in four. The rule picks the next state of each count as a multiplexer
// tree over the count's bits.

#include "life/PlaneKernel.h"
#include "life/WordVector.h"

#include <cstddef>
#include <cstdint>

namespace life {
namespace {

// The parts of a step are one function in the end, so that the counts stay in registers.
#define PLANE_INLINE inline __attribute__((always_inline))

// A plane's words, and the neighbours of their cells along the row.
template <int Lanes>
struct Words : WordVector<Lanes> {
    using typename WordVector<Lanes>::V;
    using WordVector<Lanes>::Load;

    // Each cell's west (east) neighbour in the cell's place.
    PLANE_INLINE static V West(const std::uint64_t* p) { return (Load(p) << 1) | (Load(p - 1) >> 63); }
    PLANE_INLINE static V East(const std::uint64_t* p) { return (Load(p) >> 1) | (Load(p + 1) << 63); }
};

// A count of neighbours, 0 to 8, in bit-planes.
template <class V>
struct Count {
    V N0, N1, N2, N3;
};

// The count of each cell's eight neighbours from the sums of three cells of the row above
// (a1 a0) and of the row below (b1 b0), and of the two beside the cell in its own row (m1 m0):
// two full adders and the carries' sum.
template <class V>
PLANE_INLINE Count<V> AddRowSums(V a0, V a1, V b0, V b1, V m0, V m1)
{
    const V x = a0 ^ b0;
    const V carry = (a0 & b0) | (x & m0);
    const V t = a1 ^ b1;
    const V twos = t ^ m1;
    const V fours = (a1 & b1) | (t & m1);
    const V more = twos & carry;
    return {x ^ m0, twos ^ carry, fours ^ more, fours & more};
}

// The live neighbours of the cells at `p` among their eight (Moore), four orthogonal (von
// Neumann) or six (hexagonal: all but north east and south west).
template <int Lanes>
PLANE_INLINE Count<typename Words<Lanes>::V> MooreCount(const std::uint64_t* p, std::ptrdiff_t rowStride)
{
    using W = Words<Lanes>;
    using V = typename W::V;
    // West plus east of a row in two bit-planes, and with the row's own cell added.
    const auto sides = [](const std::uint64_t* q, V& s0, V& s1) {
        const V w = W::West(q), e = W::East(q);
        s0 = w ^ e;
        s1 = w & e;
    };
    const auto full = [&](const std::uint64_t* q, V& f0, V& f1) {
        V s0, s1;
        sides(q, s0, s1);
        const V c = W::Load(q);
        f0 = s0 ^ c;
        f1 = s1 | (s0 & c);
    };
    V a0, a1, b0, b1, m0, m1;
    full(p - rowStride, a0, a1);
    full(p + rowStride, b0, b1);
    sides(p, m0, m1);
    return AddRowSums(a0, a1, b0, b1, m0, m1);
}

template <int Lanes>
PLANE_INLINE Count<typename Words<Lanes>::V> VonNeumannCount(const std::uint64_t* p, std::ptrdiff_t rowStride)
{
    using W = Words<Lanes>;
    using V = typename W::V;
    const V n = W::Load(p - rowStride), s = W::Load(p + rowStride), w = W::West(p), e = W::East(p);
    const V low0 = n ^ s, low1 = n & s, high0 = w ^ e, high1 = w & e;
    const V carry = low0 & high0;
    const V twos = low1 ^ high1;
    return {low0 ^ high0, twos ^ carry, (low1 & high1) | (twos & carry), W::Splat(0)};
}

template <int Lanes>
PLANE_INLINE Count<typename Words<Lanes>::V> HexagonalCount(const std::uint64_t* p, std::ptrdiff_t rowStride)
{
    using W = Words<Lanes>;
    using V = typename W::V;
    const std::uint64_t* above = p - rowStride;
    const std::uint64_t* below = p + rowStride;
    const V a = W::West(above), b = W::Load(above), c = W::West(p);
    const V d = W::East(p), e = W::Load(below), f = W::East(below);
    // Two full adders give two sums and two carries; the sums' carry joins the carries.
    const V ab = a ^ b, de = d ^ e;
    const V s1 = ab ^ c, c1 = (a & b) | (ab & c);
    const V s2 = de ^ f, c2 = (d & e) | (de & f);
    const V k = s1 & s2;
    const V cc = c1 ^ c2;
    return {s1 ^ s2, cc ^ k, (c1 & c2) | (cc & k), W::Splat(0)};
}

template <int Lanes, GenerationsRule::Neighbourhood Around>
PLANE_INLINE Count<typename Words<Lanes>::V> NeighbourCount(const std::uint64_t* p, std::ptrdiff_t rowStride)
{
    if constexpr (Around == GenerationsRule::Neighbourhood::VonNeumann)
        return VonNeumannCount<Lanes>(p, rowStride);
    else if constexpr (Around == GenerationsRule::Neighbourhood::Hexagonal)
        return HexagonalCount<Lanes>(p, rowStride);
    else
        return MooreCount<Lanes>(p, rowStride);
}

// One generation of a Generations rule. Ages is the number of age planes, or -1 to take it from
// the rule; Eight says whether 8 neighbours do anything else than none (which the tree picks
// for 8 when N3 is left out, its other bits being 0).
template <int Lanes, GenerationsRule::Neighbourhood Around, int Ages, bool Eight>
void StepGenerations(const PlaneView& view, const GenerationsMasks& rule)
{
    using W = Words<Lanes>;
    using V = typename W::V;
    constexpr bool Moore = Around == GenerationsRule::Neighbourhood::Moore;
    const int agePlanes = Ages >= 0 ? Ages : rule.AgePlanes;
    // The age after the last one, where a dying cell dies; when it is a power of two the
    // increment overflows to 0 there by itself.
    const std::uint32_t end = rule.LastAge + 1;
    const bool compareEnd = agePlanes > 0 && (end >> agePlanes) == 0;

    V dead[9], flip[9], deadStep[4], flipStep[4];
    for (int n = 0; n <= 8; ++n) {
        dead[n] = W::Splat(rule.Dead[n]);
        flip[n] = W::Splat(rule.Flip[n]);
    }
    for (int n = 0; n < 4; ++n) {
        deadStep[n] = dead[2 * n] ^ dead[2 * n + 1];
        flipStep[n] = flip[2 * n] ^ flip[2 * n + 1];
    }

    // Moore: each row's west + cell + east in two bit-planes, worked out once for the three
    // rows that use it and kept for three rows in Scratch.
    const std::ptrdiff_t width = view.LastWord - view.FirstWord;
    const auto sums = [&](std::ptrdiff_t y, int bit) { return view.Scratch + ((y + 3) % 3 * 2 + bit) * width; };
    const auto addRow = [&](std::ptrdiff_t y) {
        const std::uint64_t* in = view.In + y * view.RowStride;
        std::uint64_t* low = sums(y, 0);
        std::uint64_t* high = sums(y, 1);
        for (std::ptrdiff_t x = view.FirstWord; x < view.LastWord; x += Lanes) {
            const V w = W::West(in + x), e = W::East(in + x), c = W::Load(in + x);
            const V s0 = w ^ e;
            W::Store(low + x - view.FirstWord, s0 ^ c);
            W::Store(high + x - view.FirstWord, (w & e) | (s0 & c));
        }
    };
    if constexpr (Moore) {
        addRow(view.FirstRow - 1);
        addRow(view.FirstRow);
    }

    for (std::ptrdiff_t y = view.FirstRow; y < view.LastRow; ++y) {
        if constexpr (Moore)
            addRow(y + 1);
        V row = W::Splat(0);
        for (std::ptrdiff_t x = view.FirstWord; x < view.LastWord; x += Lanes) {
            const std::ptrdiff_t at = y * view.RowStride + x;
            const std::uint64_t* in = view.In + at;
            const V alive = W::Load(in);
            Count<V> count;
            if constexpr (Moore) {
                const std::ptrdiff_t i = x - view.FirstWord;
                const V a0 = W::Load(sums(y - 1, 0) + i), a1 = W::Load(sums(y - 1, 1) + i);
                const V b0 = W::Load(sums(y + 1, 0) + i), b1 = W::Load(sums(y + 1, 1) + i);
                // The cell's own row without the cell.
                const V f0 = W::Load(sums(y, 0) + i), f1 = W::Load(sums(y, 1) + i);
                const V m0 = f0 ^ alive;
                const V m1 = f1 & ~(m0 & alive);
                count = AddRowSums(a0, a1, b0, b1, m0, m1);
            } else {
                count = NeighbourCount<Lanes, Around>(in, view.RowStride);
            }

            // The first level of the tree, from the even leaves and their differences from the odd
            // ones (the rule's parts of them worked out before the loop).
            V pair[4];
            for (int n = 0; n < 4; ++n)
                pair[n] = dead[2 * n] ^ (alive & flip[2 * n]) ^ (count.N0 & (deadStep[n] ^ (alive & flipStep[n])));
            const V low = pair[0] ^ (count.N1 & (pair[1] ^ pair[0]));
            const V high = pair[2] ^ (count.N1 & (pair[3] ^ pair[2]));
            V next = low ^ (count.N2 & (high ^ low));
            if constexpr (Eight)
                next ^= count.N3 & ((dead[8] ^ (alive & flip[8])) ^ next);

            V age[8 + 1];
            V dying = W::Splat(0);
            for (int i = 0; i < agePlanes; ++i) {
                age[i] = W::Load(in + (i + 1) * view.PlaneStride);
                dying |= age[i];
            }
            const V valid = W::Load(view.Valid + x);
            next &= ~dying & valid;
            W::Store(view.Out + at, next);
            V occupied = next;
            // Dying cells age by one; a cell that reaches the end is dead, one that stops living
            // starts at age 1.
            V carry = dying;
            for (int i = 0; i < agePlanes; ++i) {
                const V bit = age[i];
                age[i] = bit ^ carry;
                carry &= bit;
            }
            if (compareEnd) {
                V atEnd = W::Splat(~std::uint64_t{0});
                for (int i = 0; i < agePlanes; ++i)
                    atEnd &= ((end >> i) & 1) ? age[i] : ~age[i];
                for (int i = 0; i < agePlanes; ++i)
                    age[i] &= ~atEnd;
            }
            if (agePlanes > 0)
                age[0] |= alive & ~next;
            for (int i = 0; i < agePlanes; ++i) {
                age[i] &= valid;
                W::Store(view.Out + (i + 1) * view.PlaneStride + at, age[i]);
                occupied |= age[i];
            }
            W::Store(view.Columns + x, W::Load(view.Columns + x) | occupied);
            row |= occupied;
        }
        view.Rows[y - view.FirstRow] = W::Any(row);
    }
}

// The step compiled for the rule's neighbourhood, its number of age planes when it is small,
// and whether count 8 needs a leaf of its own.
template <int Lanes, GenerationsRule::Neighbourhood Around, bool Eight>
GenerationsStepFunction SelectAges(const GenerationsMasks& rule)
{
    switch (rule.AgePlanes) {
    case 0:
        return StepGenerations<Lanes, Around, 0, Eight>;
    case 1:
        return StepGenerations<Lanes, Around, 1, Eight>;
    case 2:
        return StepGenerations<Lanes, Around, 2, Eight>;
    default:
        return StepGenerations<Lanes, Around, -1, Eight>;
    }
}

template <int Lanes>
GenerationsStepFunction SelectGenerations(const GenerationsMasks& rule)
{
    switch (rule.Around) {
    case GenerationsRule::Neighbourhood::VonNeumann:
        return SelectAges<Lanes, GenerationsRule::Neighbourhood::VonNeumann, false>(rule);
    case GenerationsRule::Neighbourhood::Hexagonal:
        return SelectAges<Lanes, GenerationsRule::Neighbourhood::Hexagonal, false>(rule);
    case GenerationsRule::Neighbourhood::Moore:
        break;
    }
    if (rule.Dead[8] != rule.Dead[0] || rule.Flip[8] != rule.Flip[0])
        return SelectAges<Lanes, GenerationsRule::Neighbourhood::Moore, true>(rule);
    return SelectAges<Lanes, GenerationsRule::Neighbourhood::Moore, false>(rule);
}

template <int Lanes>
void StepLifeHistory(const PlaneView& view)
{
    using W = Words<Lanes>;
    using V = typename W::V;
    const std::ptrdiff_t row = view.RowStride;
    const std::ptrdiff_t plane = view.PlaneStride;
    for (std::ptrdiff_t y = view.FirstRow; y < view.LastRow; ++y) {
        V rowAny = W::Splat(0);
        for (std::ptrdiff_t x = view.FirstWord; x < view.LastWord; x += Lanes) {
            const std::ptrdiff_t at = y * row + x;
            const std::uint64_t* in = view.In + at;
            const V alive = W::Load(in);
            const V marked = W::Load(in + plane);
            const V start = W::Load(in + 2 * plane);
            const V history = W::Load(in + 3 * plane);
            const std::uint64_t* boundaries = in + 4 * plane;
            const V boundary = W::Load(boundaries);

            const Count<V> count = MooreCount<Lanes>(in, row);
            // Conway's Life: two or three neighbours, alive with three or with two if alive
            // (eight leaves N1 clear).
            const V life = count.N1 & ~count.N2 & (count.N0 | alive);
            // Next to a boundary cell, or on the boundary itself.
            V near = W::Splat(0);
            const std::uint64_t* rows[3] = {boundaries - row, boundaries, boundaries + row};
            for (const std::uint64_t* q : rows)
                near |= W::Load(q) | W::West(q) | W::East(q);
            const V next = life & ~boundary & ~(alive & near);

            const V valid = W::Load(view.Valid + x);
            std::uint64_t* out = view.Out + at;
            const V nextHistory = (history | alive) & valid;
            W::Store(out, next & valid);
            W::Store(out + plane, marked & valid);
            W::Store(out + 2 * plane, start & next & valid);
            W::Store(out + 3 * plane, nextHistory);
            W::Store(out + 4 * plane, boundary & valid);
            // A cell is not in state 0 when it is on, marked, a boundary cell or has history.
            const V occupied = ((next | marked | boundary) & valid) | nextHistory;
            W::Store(view.Columns + x, W::Load(view.Columns + x) | occupied);
            rowAny |= occupied;
        }
        view.Rows[y - view.FirstRow] = W::Any(rowAny);
    }
}

#undef PLANE_INLINE

}  // namespace
}  // namespace life
