#pragma once
// Which engine runs a step: the tiles (life::Universe), which pay per live tile and generation
// and are fastest on chaos and on short runs, or the quadtree (life::QuadUniverse), which pays
// per distinct part of the pattern and of its history and goes ahead by huge numbers of
// generations when those parts repeat.
//
// The choice, in this order:
//   - the quadtree when the pattern does not fit the tiles: cells outside the 32-bit plane, or
//     more than TileCellLimit of them;
//   - the tiles for fewer than QuadtreeGenerations, unless the quadtree already holds a pattern
//     that repeats in space (see below), which it steps well and which is costly to move;
//   - the quadtree when the count is large beside the population, at least
//     GenerationsPerCell generations a live cell: then the pattern has time to settle into
//     what repeats (the Gosper gun at 10^6, a breeder at 10^5), while a soup of a million
//     cells is left to the tiles for its first million generations;
//   - the quadtree for a pattern that repeats in space, at least RepeatCells live cells per
//     distinct node (metapixels, a macrocell of a computer), however busy;
//   - the tiles otherwise.
// Measured side by side (bench/life_quadtree.cpp): the 1024 x 1024 soup for 1000 generations takes
// some 25 ms on the tiles and 3 s on the quadtree; the Gosper gun takes 3 s on the tiles to
// generation 10^5 and a millisecond on the quadtree to 10^6.

#include <cstdint>

namespace life {

enum class Engine { Tiles, Quadtree };

struct EngineFacts {
    Engine Current = Engine::Tiles;
    std::uint64_t Population = 0;
    std::uint64_t Generations = 0;   // asked for by the step
    bool InPlane = true;             // every live cell has 32-bit coordinates
    // Distinct nodes of the quadtree's current generation; 0 when the tiles hold the pattern.
    std::uint64_t DistinctNodes = 0;
};

inline constexpr std::uint64_t TileCellLimit = std::uint64_t{1} << 24;
inline constexpr std::uint64_t QuadtreeGenerations = 1024;
inline constexpr std::uint64_t GenerationsPerCell = 4;
inline constexpr std::uint64_t RepeatCells = 16;

Engine ChooseEngine(const EngineFacts& facts);

}  // namespace life
