#pragma once
// The evolution of bit-plane rule families (Generations and LifeHistory) by one generation,
// 64 cells a word and, with SSE2 or AVX2, two or four words at a time; the instruction set is the
// one the two-state engine uses (Kernel.h).
//
// A generation is a stack of bit planes, each a grid of rows of 64-bit words (bit k of word x
// is the cell in column 64 x + k). Plane 0 holds the live cells, the only ones that count as
// neighbours. A Generations rule's other planes hold the age of a dying cell in binary: a cell
// in state s of 2 or more has s - 1 there, every other cell 0. LifeHistory's planes are: 1 marked
// (states 3, 4 and 5), 2 start (state 5), 3 once on (history, state 2 and cells that were on
// since), 4 boundary (state 6).

#include "life/GenerationsRule.h"

#include <cstddef>
#include <cstdint>

namespace life {

inline constexpr int LifeHistoryPlanes = 5;

// The part of a generation that a step computes: rows FirstRow to LastRow - 1 and words
// FirstWord to LastWord - 1 of each (a multiple of four words). The words just around that part,
// one row above and below and one word west and east, are read too: they hold the cells beyond
// the grid's edges, dead or the far side's on a torus. Every word written is masked with Valid,
// the cells of that word that lie in the grid. What the step finds out on the way for the
// bounding box goes to Rows (by row from FirstRow: the union of the row's words, all planes) and
// Columns (by word: the union of the word over the rows, all planes), which start at zero.
struct PlaneView {
    const std::uint64_t* In = nullptr;   // word 0 of row 0 of plane 0 of the current generation
    std::uint64_t* Out = nullptr;        // the same word of the next generation
    std::ptrdiff_t RowStride = 0;        // words from one row to the next
    std::ptrdiff_t PlaneStride = 0;      // words from one plane to the next
    const std::uint64_t* Valid = nullptr;   // by word
    std::uint64_t* Rows = nullptr;
    std::uint64_t* Columns = nullptr;
    std::uint64_t* Scratch = nullptr;   // 6 x (LastWord - FirstWord) words for the step's own use
    std::ptrdiff_t FirstRow = 0, LastRow = 0;
    std::ptrdiff_t FirstWord = 0, LastWord = 0;
};

// A Generations rule as whole-word masks: Dead[n] is all ones when a dead cell with n live
// neighbours is born, Flip[n] when survival differs from birth for n; AgePlanes planes hold ages
// from 1 to LastAge (States - 2), after which a cell is dead.
struct GenerationsMasks {
    std::uint64_t Dead[9];
    std::uint64_t Flip[9];
    int AgePlanes = 0;
    std::uint32_t LastAge = 0;
    GenerationsRule::Neighbourhood Around = GenerationsRule::Neighbourhood::Moore;

    explicit GenerationsMasks(const GenerationsRule& rule);
};

// The number of planes a Generations rule needs: the live plane and the age's bits.
int GenerationsPlanes(int states);

using GenerationsStepFunction = void (*)(const PlaneView& view, const GenerationsMasks& rule);
using LifeHistoryStepFunction = void (*)(const PlaneView& view);

GenerationsStepFunction SelectGenerationsStep(const GenerationsMasks& rule);
LifeHistoryStepFunction SelectLifeHistoryStep();

}  // namespace life
