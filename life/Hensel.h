#pragma once
// The shapes a cell's eight neighbours can take up to rotation and reflection: 51 of them, named
// as in Hensel's notation by the number of live neighbours and a letter ("2a": two neighbours,
// a corner and an edge next to it). An isotropic rule says for each shape whether a dead cell is
// born and whether a live cell survives.

#include <cstdint>

namespace life {

// Shapes are numbered by neighbour count, and within a count by letter in alphabetical order:
// 0 is no neighbours, 1 and 2 are 1c and 1e, 3 to 8 are 2a 2c 2e 2i 2k 2n, ..., 50 is all eight.
inline constexpr int ShapeCount = 51;

// The neighbours as a mask: bit 0 north-west, 1 north, 2 north-east, 3 west, 4 east,
// 5 south-west, 6 south, 7 south-east (row by row from the north, each row from the west).
int ShapeOf(unsigned neighbours);

// The number of live neighbours of the shape, 0 to 8.
int ShapeCountOf(int shape);
// The shape's letter, or 0 for the shapes of 0 and 8 neighbours, which have none.
char ShapeLetter(int shape);
// The shapes with `count` live neighbours are FirstShape(count) to FirstShape(count + 1) - 1.
int FirstShape(int count);
// The shape of `count` neighbours with `letter`, or -1 when that count has no such letter.
int ShapeNamed(int count, char letter);
// The shapes of `count` neighbours as a mask over shape numbers (bit s for shape s).
std::uint64_t ShapesOfCount(int count);

}  // namespace life
