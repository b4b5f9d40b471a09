#pragma once
// One tile of the universe: a square of 64 x 64 cells in two generations.
//
// Word layout: a tile row is one 64-bit word, bit k holding the cell in column k of the tile
// (bit 0 the westmost), row 0 the northmost (smallest y). A row in one word makes the horizontal
// neighbours two shifts, and puts vertically adjacent rows in adjacent words, so that a SIMD
// register holds 2 (SSE2), 4 (AVX2) or 8 (AVX-512) consecutive rows and the rows above and below
// are plain loads one word earlier or later. 64 rows make a tile square: a tile of 512 bytes per
// generation is small enough that a settled corner of a soup leaves large areas untouched, and
// large enough that the per-tile work (the lookup of its eight neighbours and their edge rows)
// stays a small part of evolving its 4096 cells.

#include <atomic>
#include <cstdint>

namespace life {

inline constexpr int TileShift = 6;
inline constexpr int TileSize = 1 << TileShift;

// The eight neighbours, clockwise from north; the opposite of direction d is (d + 4) % 8.
enum Direction : int { North, NorthEast, East, SouthEast, South, SouthWest, West, NorthWest };
inline constexpr int DirectionCount = 8;
inline constexpr int Opposite(int direction) { return (direction + 4) & 7; }

// What evolving a tile tells the universe about the generation it wrote.
struct TileSummary {
    bool Live = false;           // some cell lives
    bool Changed = false;        // differs from the generation two steps earlier
    std::uint8_t Edges = 0;      // bit d: a live cell touches the side or corner facing direction d
    std::uint8_t ChangedEdges = 0;   // bit d: a cell of that side or corner differs as in Changed
};

namespace {

// Which sides and corners of a tile hold a set bit, from its top and bottom rows and the union of
// all of its rows. Internal to every file, since the evolution's files are compiled for
// different processors and must not share a copy.
constexpr std::uint8_t SideBits(std::uint64_t top, std::uint64_t bottom, std::uint64_t all)
{
    return static_cast<std::uint8_t>(
        (top != 0) << North | (bottom != 0) << South | (all & 1) << West | (all >> 63) << East |
        (top & 1) << NorthWest | (top >> 63) << NorthEast | (bottom & 1) << SouthWest |
        (bottom >> 63) << SouthEast);
}

}  // namespace

struct alignas(64) Tile {
    // The two generations alternate: Rows[p] is the current one when the universe's parity is p,
    // and a step writes Rows[1 - p] over the generation before it.
    std::uint64_t Rows[2][TileSize] = {};
    TileSummary Summary[2];
    // Never null: an absent neighbour is the shared empty tile, which stays dead for ever.
    Tile* Neighbours[DirectionCount] = {};
    std::uint8_t Missing = 0;    // bit d: Neighbours[d] is the empty tile
    std::uint32_t X = 0;         // tile column and row: cell coordinate >> TileShift, modulo 2^26
    std::uint32_t Y = 0;
    std::uint32_t Slot = 0;      // index in the universe's list of tiles

    // The number of live cells of each generation's rows, counted when first asked for and
    // forgotten when the rows are written, so that a population read every frame counts only the
    // tiles that changed. Atomic because the universe's const readers may count on several threads
    // at once; they all store the same count.
    static constexpr std::uint32_t Uncounted = ~std::uint32_t{0};
    mutable std::atomic<std::uint32_t> Population[2] = {Uncounted, Uncounted};

    void Forget(int generation) { Population[generation].store(Uncounted, std::memory_order_relaxed); }
};

}  // namespace life
