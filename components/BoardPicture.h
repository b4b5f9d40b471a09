#pragma once
// The picture of a board of cells, drawn for any rectangle of it straight from the board's size,
// its cell size and which cells have been painted, so that no view has to keep its whole picture
// to show a part of it; and the picture of a running board's stage, drawn from the live cells it
// shows.
//
// The picture: a cream background; a vertical grid line at the left edge of every column but the
// first, the full height, and a horizontal one at the top edge of every row but the first, the
// full width, over the vertical ones (the line after every fifth column or row gray, the others
// silver); a gray border along the outermost pixels over both; and over everything the navy
// (or coloured by its state) interior of every painted cell, the pixels of its square off the
// grid lines, which in the last column and row include the border's.

#include "life/Universe.h"

#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TBoardPicture {
    int Columns;
    int Rows;
    int CellSize;
    // One mark per cell, row after row: whether its interior is painted. Empty when none is.
    const std::vector<bool>& Painted;
    // When set, the lowest eight bits of the cells' values row after row and the pixel of each:
    // a painted cell's interior takes its value's colour. Else every painted interior is navy.
    const std::vector<std::uint8_t>* Values = nullptr;
    const std::array<std::uint32_t, 256>* StatePixels = nullptr;
    // Cells of one pixel drawn bare: each pixel its cell, navy or cream, with no grid lines and no
    // border (else one-pixel cells are all rules, as the picture's rules make them).
    bool Bare = false;
};

// Draws the part of the picture inside area (in the picture's pixels) into pixels (Format_RGB32),
// which holds area's top-left pixel first and one row of area every stride pixels. Whatever of
// area lies outside the picture is left untouched.
void DrawBoardPicture(const TBoardPicture& board, const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride);

// What a running board's stage shows: Width x Height pixels onto the plane, whose top-left pixel
// is the plane's pixel (OriginX, OriginY) at the stage's zoom.
// - At PixelsPerCell of 2 or more, cells are drawn as the board draws them: pixel X of the plane
//   lies in cell floor(X / PixelsPerCell), a grid line runs along each cell's left and top pixels,
//   gray on the cells whose column (row) is a multiple of 5 and silver on the others, horizontal
//   lines over vertical ones, and the interior of a live cell is navy. Cells holds the cells of
//   the columns and rows the stage shows.
// - At one pixel a cell, or zoomed out to many cells a pixel, a pixel is navy when a cell under
//   it lives and cream otherwise; Cells holds one bit for each pixel of the stage.
// A gray border runs along the stage's outermost pixels, under the live cells.
// - A stage of a rule of more states drawn at 2 pixels a cell or more may hold States, the state
//   of every cell of Cells' area row by row (Cells.Area.Width of them a row): a live cell's
//   interior then takes StatePixels' pixel of its state, as the board's palette colours it.
struct TStage {
    int Width = 0;
    int Height = 0;
    int PixelsPerCell = 1;
    std::int64_t OriginX = 0;
    std::int64_t OriginY = 0;
    life::CellRows Cells;
    std::vector<std::uint8_t> States;
    std::array<std::uint32_t, 256> StatePixels{};
};

// Draws the part of the stage inside area (in the stage's pixels) as DrawBoardPicture does.
void DrawStagePicture(const TStage& stage, const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride);
