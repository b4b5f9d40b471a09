// Reflow on resize: once a resize of the window has settled, the prose boxes are wrapped again at
// the new width and the boards centred again on it, the chunk at the top of the view kept there.
// The boxes in and near the view are wrapped and the stack placed at once; the other boxes are
// wrapped a slice at a time, those below the view first, and a box that comes into view before
// its turn is wrapped in the next slice. Until its turn a box keeps its height at the new width.
// The parked controls' widgets follow their places last, a slice at a time as well.

#include "app/window/Form1.h"

#include "app/Globals.h"
#include "app/window/Reflow.h"
#include "app/window/StackMeasures.h"
#include "app/window/StackView.h"
#include "document/Document.h"
#include "platform/Application.h"
#include "platform/Memo.h"

#include <QResizeEvent>

#include <algorithm>

namespace {

using TClock = std::chrono::steady_clock;

// The clock is read after every this many boxes wrapped.
constexpr int kWrapsPerLook = 32;

// The chunks with a prose box in the stack: each has its prose box and its board, and a chunk
// whose pattern lines are shown as text their text box too; an Open that failed part-way may have
// left the last chunk's prose box without its board.
int StackedChunks(const TScrollBox& box)
{
    const auto texts = std::count_if(PatternTextViews.begin(), PatternTextViews.end(),
                                     [](const TMemo* text) { return text != nullptr; });
    return std::min((box.ControlCount() - static_cast<int>(texts) + 1) / 2, Document.Made());
}

} // namespace

void TForm1::SetUpReflow()
{
    FReflow = std::make_unique<TReflow>();
    FReflow->Settle.setSingleShot(true);
    FReflow->Settle.setInterval(TReflow::kSettle);
    connect(&FReflow->Settle, &QTimer::timeout, this, [this] { Application.RunCommand([this] { Reflow(); }); });
    FReflow->Slices.setInterval(0);
    connect(&FReflow->Slices, &QTimer::timeout, this,
            [this] { Application.RunCommand([this] { ReflowSlice(TClock::now() + TReflow::kSlice); }); });
}

void TForm1::ReflowLaidOut()
{
    StopReflow();
    FReflow->ProseWidth = ScrollBox1->width() - kMemoMargin;
    FReflow->FormWidth = Width();
}

void TForm1::StopReflow()
{
    FReflow->Settle.stop();
    FReflow->Slices.stop();
    FReflow->Lines.clear();
}

bool TForm1::ReflowPending() const
{
    return FReflow->Settle.isActive() || FReflow->Slices.isActive();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (ScrollBox1->ControlCount() > 0)
        FReflow->Settle.start();
}

void TForm1::Reflow()
{
    FReflow->Settle.stop();
    const int proseWidth = ScrollBox1->width() - kMemoMargin;
    if (proseWidth == FReflow->ProseWidth && Width() == FReflow->FormWidth)
        return;
    const int chunks = StackedChunks(*ScrollBox1);
    TReflow& reflow = *FReflow;
    reflow.ProseWidth = proseWidth;
    reflow.FormWidth = Width();
    reflow.Lines.assign(static_cast<std::size_t>(chunks) + 1, -1);
    reflow.Unwrapped = chunks;
    reflow.ParkedFrom = 0;
    if (chunks == 0)
        return;

    // The view first: the chunk at its top and those below it down to the end of the rows the
    // scroll box keeps shown (two pages below the view's top), and those above it up a page.
    const TViewAnchor anchor = AnchorOfView(*ScrollBox1);
    const std::int64_t page = std::max(1, ScrollBox1->viewport()->height());
    auto reach = [this](int n) {
        const TChunkRecord& record = Document.Chunk(n);
        return std::int64_t{WrapForReflow(n)} * kLineHeight + kMemoGap + BoardExtent(record);
    };
    std::int64_t below = 0;
    int n = anchor.Chunk;
    for (; n <= chunks && below < 3 * page; ++n)
        below += reach(n);
    reflow.Down = n;
    std::int64_t above = 0;
    for (n = anchor.Chunk - 1; n >= 1 && above < page; --n)
        above += reach(n);
    reflow.Up = n;

    PlaceReflowed(anchor);
    reflow.Slices.start();
}

// Wraps chunk `number`'s prose box at the new width, once, and gives its display lines.
int TForm1::WrapForReflow(int number)
{
    TReflow& reflow = *FReflow;
    int& lines = reflow.Lines[static_cast<std::size_t>(number)];
    if (lines >= 0)
        return lines;
    TMemo& memo = *MemoViews[static_cast<std::size_t>(number)];
    if (memo.width() != reflow.ProseWidth)
        memo.resize(reflow.ProseWidth, memo.height());
    lines = memo.LineCount();
    --reflow.Unwrapped;
    return lines;
}

// Places the whole stack at the new width, with every box wrapped so far at its new height and
// the others at the height they had, and brings the view back to its anchor. The widgets of
// parked controls stay where they are until the reflow's last slices.
void TForm1::PlaceReflowed(const TViewAnchor& anchor)
{
    const TReflow& reflow = *FReflow;
    LayOutStack([&reflow](int n) {
        const int lines = reflow.Lines[static_cast<std::size_t>(n)];
        return TProseSize{reflow.ProseWidth, lines >= 0 ? lines : RecordedProse(Document.Chunk(n)).Lines};
    });
    ScrollToAnchor(*ScrollBox1, anchor);
}

void TForm1::ReflowSlice(std::chrono::steady_clock::time_point deadline)
{
    TReflow& reflow = *FReflow;
    const int chunks = static_cast<int>(reflow.Lines.size()) - 1;
    if (reflow.Unwrapped > 0) {
        // The boxes that have come into view (and their neighbours) are wrapped first; the stack is
        // placed again at once when one of them changed its height.
        const auto [first, last] = ChunksInView(*ScrollBox1);
        bool viewChanged = false;
        for (int n = std::max(1, first - 1); n <= std::min(chunks, last + 1); ++n)
            if (reflow.Lines[static_cast<std::size_t>(n)] < 0)
                viewChanged |= std::int64_t{WrapForReflow(n)} * kLineHeight != Document.Chunk(n).Prose.Height;
        for (int done = 0; reflow.Unwrapped > 0; ++done) {
            if (done % kWrapsPerLook == kWrapsPerLook - 1 && TClock::now() >= deadline)
                break;
            WrapForReflow(reflow.Down <= chunks ? reflow.Down++ : reflow.Up--);
        }
        if (viewChanged || reflow.Unwrapped == 0)
            PlaceReflowed(AnchorOfView(*ScrollBox1));
        return;
    }
    // The parked controls' widgets, a run at a time between looks at the clock.
    constexpr int kMovesPerLook = 1024;
    const int controls = ScrollBox1->ControlCount();
    while (reflow.ParkedFrom < controls) {
        ScrollBox1->MoveParked(reflow.ParkedFrom, reflow.ParkedFrom + kMovesPerLook);
        reflow.ParkedFrom += kMovesPerLook;
        if (TClock::now() >= deadline)
            return;
    }
    reflow.Slices.stop();
    reflow.Lines.clear();
}

void TForm1::FinishReflow()
{
    if (FReflow->Settle.isActive())
        Reflow();
    while (FReflow->Slices.isActive())
        ReflowSlice(TClock::time_point::max());
}
