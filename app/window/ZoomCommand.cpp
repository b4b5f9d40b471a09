// View, Zoom In, Zoom Out and Actual Size: every board drawn at another cell size, and the stack
// laid out again below the boards that grew or shrank, keeping the reader's place; a board that
// grows to its stage or goes back to its own size has the stack laid out the same way.

#include "app/window/Form1.h"

#include "app/Globals.h"
#include "app/window/StackMeasures.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/BoardCamera.h"
#include "document/Document.h"

#include <algorithm>
#include <array>

namespace {

// The cell sizes the zoom steps through, actual size among them.
constexpr auto kZoomSizes = TBoardCamera::kPixelSizes;

// Where the top of the view lies in a chunk: in its prose, at a distance from the box's top
// that the zoom keeps, or in its board and the gap below, as a share of them.
struct TViewAnchor {
    int Chunk = 0;
    bool InProse = true;
    std::int64_t Offset = 0;
    double Share = 0;
};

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
    const int controls = ScrollBox1->ControlCount();
    for (int n = 1; 2 * n - 1 < controls; ++n)
        if (Document.Chunk(n).HasBoard())
            BoardViews[static_cast<std::size_t>(n)]->Zoom(cellSize);
    LayOutKeepingPlace();
}

// The records still hold the places of the last layout: the place of the view's top in them is
// found first, and the view is brought back to it once the stack stands anew.
void TForm1::LayOutKeepingPlace()
{
    // The stack holds a prose box and then a board for every chunk made, in chunk order.
    const int controls = ScrollBox1->ControlCount();
    const int chunks = (controls + 1) / 2;
    TViewAnchor anchor;
    if (chunks > 0) {
        anchor.Chunk = std::min(ChunksInView(*ScrollBox1).first, chunks);
        const TChunkRecord& record = Document.Chunk(anchor.Chunk);
        const std::int64_t position = ScrollBox1->Position();
        anchor.InProse = position < record.Board.Top || 2 * anchor.Chunk > controls;
        if (anchor.InProse)
            anchor.Offset = position - record.Prose.Top;
        else
            anchor.Share = static_cast<double>(position - record.Board.Top) / static_cast<double>(record.Board.Height + kBoardGap);
    }

    LayOutStack();

    if (anchor.Chunk > 0) {
        const TChunkRecord& record = Document.Chunk(anchor.Chunk);
        ScrollBox1->ScrollTo(anchor.InProse ? record.Prose.Top + anchor.Offset
                                            : record.Board.Top
                                                  + static_cast<std::int64_t>(anchor.Share * static_cast<double>(record.Board.Height + kBoardGap)));
    }
}
