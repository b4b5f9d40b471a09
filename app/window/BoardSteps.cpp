// From board to board: Ctrl+Down and Ctrl+Up bring the next or previous board's top to the top of
// the view, passing over the boards of size 0 (chunks without a pattern).

#include "app/window/Form1.h"
#include "app/window/StackView.h"

#include "document/Document.h"

#include <algorithm>

void TForm1::nextBoard1Click(QObject* /*Sender*/)
{
    StepBoard(+1);
}

void TForm1::previousBoard1Click(QObject* /*Sender*/)
{
    StepBoard(-1);
}

void TForm1::StepBoard(int direction)
{
    const int made = std::max(0, static_cast<int>(Document.Chunks.size()) - 1);
    auto board = [](int n) -> const TPlace& { return Document.Chunks[static_cast<std::size_t>(n)].Board; };
    // The boards stand in the order of their chunks: the first one below the view's top, or the
    // last one above it. The last boards of a document may lie within its last page, where the
    // view cannot bring their tops to its top; the step to the first of them ends the document.
    const std::int64_t top = ScrollBox1->Position();
    const auto begin = Document.Chunks.begin() + 1;
    const int below = static_cast<int>(std::partition_point(begin, Document.Chunks.end(),
                                                            [top](const TChunkRecord& chunk) { return chunk.Board.Top <= top; }) -
                                       begin) + 1;
    int n = direction > 0 ? below : below - 1;
    if (direction < 0 && n >= 1 && board(n).Top == top)
        --n;
    while (n >= 1 && n <= made && board(n).Height == 0)
        n += direction;
    if (n < 1 || n > made)
        return;
    const TPlace& prose = Document.Chunks[static_cast<std::size_t>(n)].Prose;
    ScrollIntoView(*ScrollBox1, n, {board(n).Left - prose.Left, board(n).Top - prose.Top, board(n).Width, board(n).Height},
                   TViewPlace::Top);
}
