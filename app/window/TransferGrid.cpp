#include "app/window/TransferGrid.h"

#include "components/CellDraw.h"
#include "document/Grid.h"

void TransferGrid(TCellDraw& view, const TPattern& pattern)
{
    const TBoardSize height = SaturatingAdd(pattern.Figures.Height, 2);
    const TBoardSize width = SaturatingAdd(pattern.Figures.Width, 2);
    // The height goes first, then the width; an assignment of the size already held does
    // nothing, so a board of exactly the size the view holds is rebuilt as such.
    if (view.BoardHeight() == height && view.BoardWidth() == width) {
        view.SetBoardSize(width, height);
    } else {
        view.SetBoardHeight(height);
        view.SetBoardWidth(width);
    }
    // Every cell of the view is dead now, so only the live ones are given.
    pattern.ForEachCell([&](const life::Cell& cell) { view.SetCell(cell.X, cell.Y, 1); });
}
