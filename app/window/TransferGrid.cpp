#include "app/window/TransferGrid.h"

#include "components/CellDraw.h"
#include "document/Document.h"
#include "document/GenerationsRule.h"
#include "document/Pattern.h"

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
    // Every cell of the view is dead now, so only the live ones are given, and only those of the
    // part of the board the view holds. Cells of higher states show in their states' colours.
    if (!pattern.States.empty() && !view.Palette()->ColorsStates())
        view.Palette()->UseFixedColors();
    const int columns = view.HeldColumns();
    const int rows = view.HeldRows();
    pattern.Live.ForEachCellIn({0, 0, columns, rows}, [&](const life::Cell& cell) { view.SetCell(cell.X, cell.Y, 1); });
    for (const life::StateCell& cell : pattern.States)
        if (cell.X < columns && cell.Y < rows)
            view.SetCell(cell.X, cell.Y, cell.State);
}

void TransferChunk(TCellDraw& view, TChunkRecord& record)
{
    if (!record.Pattern.States.empty()) {
        if (const std::optional<int> states = GenerationsStates(record.Rule().Text))
            view.Palette()->UseFadingColors(*states);
    }
    TransferGrid(view, record.Pattern);
}
