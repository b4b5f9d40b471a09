#pragma once
// A chunk's pattern as its reader decoded it: the verdict on its notation, the figures the board
// is sized by, and its live cells.

#include "life/Universe.h"

#include <bit>
#include <cstdint>
#include <vector>

// The verdict on a chunk's pattern chunk file: no file at all, a file the detection could not
// finish reading, or the detection's answer.
enum class TChunkFormat { Absent, Unreadable, None, Rle, Life105 };

// What a read gives for the board's size: the height figure H and the width figure W.
struct TFigures {
    std::int32_t Height = 0;
    std::int32_t Width = 0;
};

struct TPattern {
    // The height and width figures the board is sized by: H + 2 rows and W + 2 columns.
    TFigures Figures;
    // The live cells in board coordinates (column 0 and row 0 are the board's empty margin) as a
    // bitmap of the rectangle that holds them: one bit a cell, so that a dense board costs an
    // eighth of a byte a cell and a glider a few words.
    life::CellRows Live;

    // Calls `visit(cell)` for every live cell, row by row from the top, each row from the left.
    template <class Visit>
    void ForEachCell(Visit&& visit) const
    {
        for (std::int64_t row = 0; row < Live.Area.Height; ++row)
            for (std::size_t word = 0; word < Live.WordsPerRow; ++word)
                for (std::uint64_t bits = Live.Bits[static_cast<std::size_t>(row) * Live.WordsPerRow + word]; bits != 0;
                     bits &= bits - 1)
                    visit(life::Cell{Live.Area.Left + static_cast<std::int32_t>(word * 64) + std::countr_zero(bits),
                                     Live.Area.Top + static_cast<std::int32_t>(row)});
    }
    // The live cells inside columns 0 to columns - 1 and rows 0 to rows - 1, in the same order.
    std::vector<life::Cell> CellsWithin(int columns, int rows) const;
};
