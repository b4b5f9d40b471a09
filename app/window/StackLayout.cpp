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

TProseSize RecordedProse(const TChunkRecord& record)
{
    return {record.Prose.Width, static_cast<int>(record.Prose.Height / kLineHeight)};
}

// A chunk whose pattern lines are shown as text has them where the board would stand, below its
// empty board.
// A board is placed at the size it has at the document's cell size, which a board parked through
// a zoom takes only when the scroll box places it.
std::int64_t TForm1::PlaceBoard(int number, std::int64_t top)
{
    const QSize size = BoardSize(number);
    return PlaceBoard(number, top, size.width(), size.height());
}

// Each board's view lies in memory apart from the others, among everything else its chunk
// holds: reading every view's cells would have a zoom wait for memory at every chunk of a long
// document. The cells a board holds are read from its view when it is first placed and again
// after boards changed their size (LayOutKeepingPlace); a staged board, and the empty view of a
// chunk without a board, keep the size of their view.
QSize TForm1::BoardSize(int number)
{
    const auto index = static_cast<std::size_t>(number);
    if (FBoardCells.size() <= index)
        FBoardCells.resize(index + 1);
    TBoardCells& cells = FBoardCells[index];
    const TCellDraw& view = *BoardViews[index];
    if (!cells.Known)
        cells = {true, Document.Chunk(number).HasBoard() && !view.Stage(), view.HeldColumns(), view.HeldRows()};
    if (!cells.Zoomed)
        return view.size();
    const int cellSize = TCellDraw::ZoomedCellSize(cells.Columns, cells.Rows, FZoomedCellSize);
    return {cells.Columns * cellSize, cells.Rows * cellSize};
}

std::int64_t TForm1::PlaceBoard(int number, std::int64_t top, int width, std::int64_t height)
{
    TChunkRecord& record = Document.Chunk(number);
    const auto index = static_cast<std::size_t>(number);
    record.Board = {BoardLeft(Width(), width), top, width, height};
    record.Captioned = FPatternCaptions && record.HasBoard() && width > 0;
    std::int64_t bottom = top + record.Board.Height + (record.Captioned ? kCaptionHeight : 0);
    // The text box keeps the size it was first placed at: neither a zoom nor a reflow changes it.
    if (const TMemo* text = index < PatternTextViews.size() ? PatternTextViews[index] : nullptr) {
        record.PatternText = record.PatternText ? TPlace{kMemoLeft, bottom, record.PatternText->Width, record.PatternText->Height}
                                                : TPlace{kMemoLeft, bottom, text->width(), std::int64_t{text->LineCount()} * kLineHeight};
        bottom += record.PatternText->Height;
    }
    return bottom + kBoardGap;
}

// The stack is laid out again from the records, never from the prose boxes, which a zoom leaves
// as they were and a reflow wraps a slice at a time: reading them would touch every box of a
// long document. A reflow keeps the boards at the sizes their records hold as well.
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
        top = PlaceProse(n, top, forReflow ? reflowedProse(n) : RecordedProse(record));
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
