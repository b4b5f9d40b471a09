// View, Zoom In, Zoom Out and Actual Size: every board drawn at another cell size, and the stack
// laid out again below the boards that grew or shrank, keeping the reader's place; a board that
// grows to its stage or goes back to its own size has the stack laid out the same way.

#include "app/window/Form1.h"

#include "app/Globals.h"
#include "app/boards/LivingBoard.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/BoardCamera.h"
#include "document/Document.h"

#include <algorithm>
#include <array>

namespace {

// The cell sizes the zoom steps through, actual size among them.
constexpr auto kZoomSizes = TBoardCamera::kPixelSizes;

} // namespace

void TForm1::zoomIn1Click(QObject* /*Sender*/)
{
    const auto next = std::upper_bound(kZoomSizes.begin(), kZoomSizes.end(), FZoomedCellSize);
    Zoom(next == kZoomSizes.end() ? kZoomSizes.back() : *next);
}

void TForm1::zoomOut1Click(QObject* /*Sender*/)
{
    const auto at = std::lower_bound(kZoomSizes.begin(), kZoomSizes.end(), FZoomedCellSize);
    Zoom(at == kZoomSizes.begin() ? kZoomSizes.front() : *(at - 1));
}

void TForm1::actualSize1Click(QObject* /*Sender*/)
{
    Zoom(kActualCellSize);
}

void TForm1::Zoom(int cellSize)
{
    cellSize = std::clamp(cellSize, kZoomSizes.front(), kZoomSizes.back());
    if (cellSize == FZoomedCellSize)
        return;
    FZoomedCellSize = cellSize;
    // A reflow under way is finished first: the zoom lays the stack out from the boxes as they are.
    FinishReflow();
    // The layout places every board at the size it has at the new cell size; the boards that the
    // scroll box places meanwhile (those near the view) are zoomed as it does, the others when it
    // next places them, so that a zoom costs the view rather than the document.
    LayOutZoomedKeepingPlace();
}

void TForm1::ZoomPlacedBoard(QWidget* control)
{
    auto* view = qobject_cast<TCellDraw*>(control);
    if (!view)
        return;
    // A chunk without a board has an empty view, which keeps its size.
    const TLivingBoard* board = TLivingBoard::Of(view);
    if (board && Document.Chunk(board->Number()).HasBoard())
        view->Zoom(FZoomedCellSize);
}

void TForm1::LayOutKeepingPlace()
{
    // Boards changed their size: what the layout knows of their cells is read from their views
    // again.
    FBoardCells.clear();
    LayOutZoomedKeepingPlace();
}

// The records still hold the places of the last layout: the place of the view's top in them is
// found first, and the view is brought back to it once the stack stands anew.
void TForm1::LayOutZoomedKeepingPlace()
{
    const TViewAnchor anchor = AnchorOfView(*ScrollBox1);
    LayOutStack();
    ScrollToAnchor(*ScrollBox1, anchor);
}
