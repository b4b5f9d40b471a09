#include "app/Grid.h"

#include "app/Document.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

#include <cstring>

std::int32_t Grid[kGridSize][kGridSize];
int GridUsedColumns = 0;

static_assert(sizeof(Grid) == 2'560'000, "the grid is one block of 800 x 800 32-bit cells");

void ClearGrid()
{
    std::memset(Grid, 0, static_cast<std::size_t>(GridUsedColumns) * sizeof(Grid[0]));
    GridUsedColumns = 0;
}

void TransferGrid(TCellDraw& board, TFigures figures)
{
    TCellDraw* view = &board;
    const TBoardSize height = SaturatingAdd(figures.Height, 2);
    const TBoardSize width = SaturatingAdd(figures.Width, 2);

    // An assignment of the size already held does nothing, so a board of exactly the size the
    // view holds (a new view's 240 x 320) would leave the view at whatever pixel size it was
    // given from outside. Passing through another height rebuilds it at its board size with all
    // cells dead, as every other size is.
    const bool sizeHeld = view->BoardHeight() == height && view->BoardWidth() == width;
    view->SetBoardHeight(height);
    view->SetBoardWidth(width);
    if (sizeHeld) {
        view->SetBoardHeight(height - 1);
        view->SetBoardHeight(height);
    }

    // The copy covers columns 1 to W + 1 and rows 1 to H + 1. Either assignment above or the
    // pass through another height has just rebuilt the board, so every cell of the view is
    // dead, and copying a dead cell changes nothing: only the live cells inside the grid (and
    // inside the board the view actually holds, should it have limited the size) are visited.
    const int lastColumn = static_cast<int>(std::min<std::int64_t>(
        {std::int64_t{figures.Width} + 1, kGridSize, std::int64_t{view->BoardWidth()} - 1}));
    const int lastRow = static_cast<int>(std::min<std::int64_t>(
        {std::int64_t{figures.Height} + 1, kGridSize, std::int64_t{view->BoardHeight()} - 1}));
    for (int x = 1; x <= lastColumn; ++x)
        for (int y = 1; y <= lastRow; ++y)
            if (Grid[x - 1][y - 1] != 0)
                view->SetCell(x, y, Grid[x - 1][y - 1]);
}

void ReadPatternFile(const std::string& fileName, int number, TFigures (*decode)(TTextReader&))
{
    if (!FileExists(fileName))
        return;
    TTextReader file(fileName);
    ClearGrid();
    const TFigures figures = decode(file);
    TCellDraw& view = *BoardViews.at(static_cast<std::size_t>(number));
    TransferGrid(view, figures);
    TChunkRecord& record = Document.Chunk(number);
    record.HeldColumns = view.HeldColumns();
    record.HeldRows = view.HeldRows();
    file.Close();
}
