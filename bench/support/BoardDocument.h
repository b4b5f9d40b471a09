#pragma once
// Boards for the benchmarks of living boards: a chunk of the shown document given a pattern, as
// Open leaves it, and its board view drawn with the same cells, so that a board run on it steps
// the pattern the view shows.

#include "components/CellDraw.h"
#include "document/Document.h"
#include "document/Pattern.h"

#include <algorithm>
#include <memory>
#include <vector>

class QWidget;

// Chunk `number` of the shown document gets an RLE pattern of `cells` on a board of `columns` x
// `rows` (its margins included); the view made for it, a child of `parent` when one is given,
// shows the same cells.
inline std::unique_ptr<TCellDraw> BoardOfCells(int number, std::vector<life::Cell> cells, int columns, int rows,
                                               QWidget* parent = nullptr)
{
    std::sort(cells.begin(), cells.end(), [](const life::Cell& a, const life::Cell& b) {
        return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
    });
    TPatternBuilder builder(kPatternMemoryLimit);
    for (const life::Cell& cell : cells)
        builder.Add(cell.Y, cell.X, 1);
    TChunkRecord& chunk = Document.Chunk(number);
    chunk.Format = TChunkFormat::Rle;
    chunk.Pattern = builder.Finish({rows - 2, columns - 2});
    chunk.BoardShown = true;

    auto view = std::make_unique<TCellDraw>(parent);
    view->SetBoardHeight(rows);
    view->SetBoardWidth(columns);
    for (const life::Cell& cell : cells)
        view->SetCell(cell.X, cell.Y, 1);
    return view;
}
