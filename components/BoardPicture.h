#pragma once
// The picture of a board of cells, drawn for any rectangle of it straight from the board's size,
// its cell size and which cells have been painted, so that no view has to keep its whole picture
// to show a part of it.
//
// The picture: a cream background; a vertical grid line at the left edge of every column but the
// first, the full height, and a horizontal one at the top edge of every row but the first, the
// full width, over the vertical ones (the line after every fifth column or row gray, the others
// silver); a gray border along the outermost pixels over both; and over everything the navy
// (or coloured by its state) interior of every painted cell, the pixels of its square off the grid lines, which in the last
// column and row include the border's.

#include "life/Universe.h"

#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The cells of a running board, one bit per cell, as the Life engine reads them: columns 0 to
// Area.Width - 1 and rows 0 to Area.Height - 1 of the board.
using TLiveCells = life::CellRows;

struct TBoardPicture {
    int Columns;
    int Rows;
    int CellSize;
    // One mark per cell, row after row: whether its interior is painted. Empty when none is.
    const std::vector<bool>& Painted;
    // When set, the cells of a running board in place of the marks: a cell's interior is navy
    // while it lives. Covers the whole picture, columns 0 to Columns - 1 and rows 0 to Rows - 1.
    const TLiveCells* Live = nullptr;
    // When set, the cells' values row after row and the pixel of each value (its lowest eight
    // bits): a painted cell's interior takes its value's colour. Else every painted interior is navy.
    const std::vector<std::int32_t>* Values = nullptr;
    const std::array<std::uint32_t, 256>* StatePixels = nullptr;
    // Cells of one pixel drawn bare: each pixel its cell, navy or cream, with no grid lines and no
    // border (else one-pixel cells are all rules, as the picture's rules make them).
    bool Bare = false;
};

// Draws the part of the picture inside area (in the picture's pixels) into pixels (Format_RGB32),
// which holds area's top-left pixel first and one row of area every stride pixels. Whatever of
// area lies outside the picture is left untouched.
void DrawBoardPicture(const TBoardPicture& board, const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride);
