// The one layout of the stack: every chunk's prose box at the left, its board centred below it
// and, while the captions are shown, the board's caption line under the board, each placed from
// the running top. Open places the chunks as it makes them; the zoom and the
// reflow lay the whole stack out again.

#include "app/window/StackMeasures.h"

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"

std::int64_t TForm1::PlaceProse(int number, std::int64_t top)
{
    const TMemo& memo = *MemoViews[static_cast<std::size_t>(number)];
    return PlaceProse(number, top, {memo.width(), memo.LineCount()});
}

std::int64_t TForm1::PlaceProse(int number, std::int64_t top, TProseSize size)
{
    TChunkRecord& record = Document.Chunk(number);
    record.Prose = {kMemoLeft, top, size.Width, std::int64_t{size.Lines} * kLineHeight};
    return top + record.Prose.Height + kMemoGap;
}

// A chunk whose pattern lines are shown as text has them where the board would stand, below its
// empty board.
// A board is placed at the size it has at the document's cell size, which a board parked through
// a zoom takes only when the scroll box places it.
std::int64_t TForm1::PlaceBoard(int number, std::int64_t top)
{
    const TCellDraw& view = *BoardViews[static_cast<std::size_t>(number)];
    const QSize size = Document.Chunk(number).HasBoard() ? view.ZoomedSize(FZoomedCellSize) : view.size();
    return PlaceBoard(number, top, size.width(), size.height());
}

std::int64_t TForm1::PlaceBoard(int number, std::int64_t top, int width, std::int64_t height)
{
    TChunkRecord& record = Document.Chunk(number);
    const auto index = static_cast<std::size_t>(number);
    record.Board = {BoardLeft(Width(), width), top, width, height};
    record.Captioned = FPatternCaptions && record.HasBoard() && width > 0;
    std::int64_t bottom = top + record.Board.Height + (record.Captioned ? kCaptionHeight : 0);
    if (const TMemo* text = index < PatternTextViews.size() ? PatternTextViews[index] : nullptr) {
        record.PatternText = TPlace{kMemoLeft, bottom, text->width(), std::int64_t{text->LineCount()} * kLineHeight};
        bottom += record.PatternText->Height;
    }
    return bottom + kBoardGap;
}

// A reflow's layout reads the boards' sizes from the records, as the views are not resized:
// reading them from the widgets would touch every view of a long document.
void TForm1::LayOutStack(const std::function<TProseSize(int)>& reflowedProse)
{
    const bool forReflow = static_cast<bool>(reflowedProse);
    // The stack holds a prose box, a board and, for a chunk whose pattern lines got none, their
    // text box, for every chunk made, in chunk order; an Open that failed part-way may have left
    // the last chunk's prose box without its board.
    const int controls = ScrollBox1->ControlCount();
    std::int64_t top = kFirstTop;
    int index = 0;
    for (int n = 1; index < controls; ++n) {
        TChunkRecord& record = Document.Chunk(n);
        top = forReflow ? PlaceProse(n, top, reflowedProse(n)) : PlaceProse(n, top);
        ScrollBox1->SetPlace(index++, record.Prose, false);
        if (index >= controls)
            break;
        top = forReflow ? PlaceBoard(n, top, record.Board.Width, record.Board.Height) : PlaceBoard(n, top);
        ScrollBox1->SetPlace(index++, record.Board, false);
        if (record.PatternText && index < controls)
            ScrollBox1->SetPlace(index++, *record.PatternText, false);
    }
    ScrollBox1->PlacesChanged();
    // The captions stand where their boards now end.
    if (FPatternCaptions)
        ScrollBox1->Client()->update();
}
