// The one layout of the stack: every chunk's prose box at the left, its board centred below it,
// each placed from the running top. Open places the chunks as it makes them; the zoom lays the
// whole stack out again.

#include "app/window/StackLayout.h"

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"

std::int64_t TForm1::PlaceProse(int number, std::int64_t top)
{
    TChunkRecord& record = Document.Chunk(number);
    const TMemo& memo = *MemoViews[static_cast<std::size_t>(number)];
    record.Prose = {kMemoLeft, top, memo.width(), std::int64_t{memo.LineCount()} * kLineHeight};
    return top + record.Prose.Height + kMemoGap;
}

// A chunk whose pattern lines are shown as text has them where the board would stand, below its
// empty board.
std::int64_t TForm1::PlaceBoard(int number, std::int64_t top)
{
    TChunkRecord& record = Document.Chunk(number);
    const auto index = static_cast<std::size_t>(number);
    const TCellDraw& view = *BoardViews[index];
    record.Board = {BoardLeft(Width(), view.width()), top, view.width(), view.height()};
    std::int64_t bottom = top + record.Board.Height;
    if (const TMemo* text = index < PatternTextViews.size() ? PatternTextViews[index] : nullptr) {
        record.PatternText = TPlace{kMemoLeft, bottom, text->width(), std::int64_t{text->LineCount()} * kLineHeight};
        bottom += record.PatternText->Height;
    }
    return bottom + kBoardGap;
}

void TForm1::LayOutStack()
{
    // The stack holds a prose box, a board and, for a chunk whose pattern lines got none, their
    // text box, for every chunk made, in chunk order; an Open that failed part-way may have left
    // the last chunk's prose box without its board.
    const int controls = ScrollBox1->ControlCount();
    std::int64_t top = kFirstTop;
    int index = 0;
    for (int n = 1; index < controls; ++n) {
        top = PlaceProse(n, top);
        ScrollBox1->SetPlace(index++, Document.Chunk(n).Prose);
        if (index >= controls)
            break;
        top = PlaceBoard(n, top);
        ScrollBox1->SetPlace(index++, Document.Chunk(n).Board);
        if (Document.Chunk(n).PatternText && index < controls)
            ScrollBox1->SetPlace(index++, *Document.Chunk(n).PatternText);
    }
    ScrollBox1->PlacesChanged();
}
