// Reflow on resize: once a resize has settled, the prose boxes wrap at the new width and the
// boards are centred on it, the chunk at the top of the view staying there; the boxes in view
// are right at once and the others follow from the event loop.

#include "app/Globals.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

// A prose line of about 800 pixels: two display lines in a box of the designed width, more in a
// narrower one.
std::string LongLine(int n)
{
    std::string line = "Paragraph " + std::to_string(n);
    for (int word = 0; word < 16; ++word)
        line += " wording";
    return line + "\r\n";
}

// `chunks` chunks of a long prose line over a glider, and a last one of prose alone.
std::string Paragraphs(int chunks)
{
    std::string collection;
    for (int n = 1; n <= chunks; ++n)
        collection += LongLine(n) + "bo$2bo$3o!\r\n";
    return collection + "The end\r\n";
}

// The client width that gives the window's outer Width() `width`, the height kept.
void ResizeTo(TForm1& form, int width)
{
    form.resize(width - form.Width() + form.width(), form.height());
}

void WaitForReflow(TForm1& form)
{
    QElapsedTimer clock;
    clock.start();
    while (form.ReflowPending() && clock.elapsed() < 20000)
        QTest::qWait(5);
    ASSERT_FALSE(form.ReflowPending());
}

struct TLaidOut {
    std::vector<TPlace> Prose;
    std::vector<TPlace> Boards;
    bool operator==(const TLaidOut&) const = default;
};

// Every chunk's places, as the records and the widgets hold them.
TLaidOut LaidOut()
{
    TLaidOut laidOut;
    for (int n = 1; n <= Document.Made(); ++n) {
        const TChunkRecord& record = Document.Chunk(n);
        laidOut.Prose.push_back(record.Prose);
        laidOut.Boards.push_back(record.Board);
        const QRect memo = MemoViews[static_cast<std::size_t>(n)]->geometry();
        const QRect board = BoardViews[static_cast<std::size_t>(n)]->geometry();
        EXPECT_EQ((TPlace{memo.x(), memo.y(), memo.width(), memo.height()}), record.Prose) << "prose " << n;
        EXPECT_EQ((TPlace{board.x(), board.y(), board.width(), board.height()}), record.Board) << "board " << n;
    }
    return laidOut;
}

} // namespace

TEST(Reflow, ASettledResizeRewrapsAndRecentresAsAnOpenAtThatWidthWould)
{
    const std::string collection = Paragraphs(40);
    const struct {
        const char* name;
        int width;
    } sizes[] = {{"narrower", 408}, {"wider", 1008}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        TLaidOut openedThere;
        {
            FormFixture fixture;
            ResizeTo(fixture.Form(), size.width);
            FormFixture::Settle();
            fixture.Open(collection);
            openedThere = LaidOut();
        }
        FormFixture fixture;
        TForm1& form = fixture.Form();
        fixture.Open(collection);
        const TLaidOut opened = LaidOut();
        EXPECT_EQ(opened.Prose[0].Height, 2 * 14);
        EXPECT_EQ(opened.Boards[0].Left, 295 - 49 / 2);

        ResizeTo(form, size.width);
        WaitForReflow(form);
        const TLaidOut reflowed = LaidOut();
        EXPECT_EQ(reflowed, openedThere);
        EXPECT_EQ(reflowed.Boards[0].Left, size.width / 2 - 49 / 2);
        EXPECT_EQ(reflowed.Prose[0].Width, size.width - 8 - 2 - 40);
        // Lines no wider than the box: the view needs no horizontal scroll bar.
        EXPECT_EQ(form.ScrollBox1->horizontalScrollBar()->maximum(), 0);

        // Back at the designed size, the stack is the very one Open made.
        ResizeTo(form, 591);
        WaitForReflow(form);
        EXPECT_EQ(LaidOut(), opened);
    }
}

TEST(Reflow, TheChunkAtTheTopOfTheViewStaysThere)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Paragraphs(200));
    const struct {
        const char* name;
        std::int64_t offset;   // from the top of chunk 120's prose box, at the designed width
        std::int64_t offsetAfter;   // the same spot once its prose has three lines
    } anchors[] = {{"its prose at the top", 0, 0},
                   {"half way down its prose", 14, 21},
                   {"its board at the top", 30, 44}};
    for (const auto& anchor : anchors) {
        SCOPED_TRACE(anchor.name);
        ResizeTo(form, 591);
        WaitForReflow(form);
        form.ScrollBox1->ScrollTo(Document.Chunk(120).Prose.Top + anchor.offset);
        ResizeTo(form, 408);
        WaitForReflow(form);
        ASSERT_EQ(Document.Chunk(120).Prose.Height, 3 * 14);
        EXPECT_EQ(ChunksInView(*form.ScrollBox1).first, 120);
        EXPECT_EQ(form.ScrollBox1->Position(), Document.Chunk(120).Prose.Top + anchor.offsetAfter);
    }
}

TEST(Reflow, TheViewIsRightAtOnceAndTheRestFollowsFromTheEventLoop)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Paragraphs(3000));
    form.ScrollBox1->ScrollTo(Document.Chunk(1500).Prose.Top);
    ResizeTo(form, 408);
    FormFixture::Settle();

    // The settle: nothing moves until the window has kept its size a moment.
    EXPECT_TRUE(form.ReflowPending());
    EXPECT_EQ(Document.Chunk(1500).Prose.Height, 2 * 14);
    form.Reflow();
    const auto [first, last] = ChunksInView(*form.ScrollBox1);
    EXPECT_EQ(first, 1500);
    for (int n = first; n <= last; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Document.Chunk(n).Prose.Height, 3 * 14);
        EXPECT_EQ(MemoViews[static_cast<std::size_t>(n)]->height(), 3 * 14);
        EXPECT_EQ(BoardViews[static_cast<std::size_t>(n)]->x(), 204 - 24);
    }
    EXPECT_EQ(Document.Chunk(last).Prose.Top, Document.Chunk(last - 1).Board.Bottom() + 30);
    // The far chunks keep their heights until their turn comes.
    EXPECT_TRUE(form.ReflowPending());
    EXPECT_EQ(Document.Chunk(10).Prose.Height, 2 * 14);

    // A jump to chunks not yet wrapped finds them wrapped after the next slice.
    form.ScrollBox1->ScrollTo(Document.Chunk(40).Prose.Top);
    QTest::qWait(1);
    FormFixture::Settle();
    EXPECT_EQ(Document.Chunk(40).Prose.Height, 3 * 14);
    EXPECT_EQ(ChunksInView(*form.ScrollBox1).first, 40);

    WaitForReflow(form);
    EXPECT_EQ(Document.Chunk(10).Prose.Height, 3 * 14);
    EXPECT_EQ(Document.Chunk(3000).Board.Left, 204 - 24);
    LaidOut();
}

TEST(Reflow, CloseDuringAReflowEndsIt)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Paragraphs(2000));
    ResizeTo(form, 408);
    form.Reflow();
    ASSERT_TRUE(form.ReflowPending());
    form.close1->trigger();
    EXPECT_FALSE(form.ReflowPending());
    fixture.Open(Paragraphs(3));
    // Opened at the width the window has now.
    EXPECT_EQ(Document.Chunk(1).Prose.Height, 3 * 14);
    EXPECT_FALSE(form.ReflowPending());
}
