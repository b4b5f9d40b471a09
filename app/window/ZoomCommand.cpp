// View, Zoom In, Zoom Out and Actual Size: every board drawn at another cell size, and the stack
// laid out again below the boards that grew or shrank, keeping the reader's place; a board that
// grows to its stage or goes back to its own size has the stack laid out the same way.

#include "app/window/Form1.h"

#include "app/Globals.h"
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
    // Every chunk whose board was made; an Open that failed part-way may have left the last one
    // without its board.
    for (std::size_t n = 1; n < BoardViews.size(); ++n)
        if (BoardViews[n] && Document.Chunk(static_cast<int>(n)).HasBoard())
            BoardViews[n]->Zoom(cellSize);
    LayOutKeepingPlace();
}

// The records still hold the places of the last layout: the place of the view's top in them is
// found first, and the view is brought back to it once the stack stands anew.
void TForm1::LayOutKeepingPlace()
{
    const TViewAnchor anchor = AnchorOfView(*ScrollBox1);
    LayOutStack();
    ScrollToAnchor(*ScrollBox1, anchor);
}
