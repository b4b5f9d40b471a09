// View, Zoom In, Zoom Out and Actual Size on a shown document: the boards' cell size, their cells
// kept, the stack laid out again, the chunk at the top of the view kept there, and actual size
// giving back the very pixels Open drew.

#include "app/Globals.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Chunk 1: one prose line over a glider (7 x 5 cells); chunk 2: one line and no board.
const char* const kGliderAndProse = "A glider\r\nbo$2bo$3o!\r\nThe end\r\n";

} // namespace

TEST(Zoom, TheViewMenusCommandsHaveTheirKeys)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    EXPECT_EQ(form.View1->title(), "&View");
    const QList<QAction*> items = form.View1->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.mid(0, 3), (QList<QAction*>{form.zoomIn1, form.zoomOut1, form.actualSize1}));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4], form.patternCaptions1);
    EXPECT_TRUE(form.zoomIn1->shortcuts().contains(QKeySequence("Ctrl+=")));
    EXPECT_TRUE(form.zoomIn1->shortcuts().contains(QKeySequence("Ctrl++")));
    EXPECT_TRUE(form.zoomOut1->shortcuts().contains(QKeySequence("Ctrl+-")));
    EXPECT_TRUE(form.actualSize1->shortcuts().contains(QKeySequence("Ctrl+0")));
    const QList<QAction*> menus = form.MainMenu1->actions();
    EXPECT_EQ(menus.indexOf(form.View1->menuAction()), menus.indexOf(form.File1->menuAction()) + 2);
}

TEST(Zoom, BoardsTakeTheNewCellSizeKeepTheirCellsAndTheStackFollows)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kGliderAndProse);
    ASSERT_EQ(ChunkCount, 2);
    const QImage before = BoardViews[1]->Bitmap().Image().copy();

    struct Step {
        QAction* command;
        int cellSize;
    };
    const Step steps[] = {{form.zoomIn1, 8}, {form.zoomIn1, 10}, {form.zoomOut1, 8}, {form.actualSize1, 7}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.cellSize);
        step.command->trigger();
        FormFixture::Settle();
        TCellDraw& board = *BoardViews[1];
        EXPECT_EQ(form.ZoomedCellSize(), step.cellSize);
        EXPECT_EQ(board.CellSize(), step.cellSize);
        EXPECT_EQ(board.size(), QSize(7 * step.cellSize, 5 * step.cellSize));
        EXPECT_EQ(board.x(), 295 - 7 * step.cellSize / 2);
        EXPECT_EQ(board.Cell(2, 1), 1);
        EXPECT_EQ(board.Cell(1, 1), 0);
        // The live cell (2, 1) navy, the dead one (1, 1) cream, at the new size.
        EXPECT_EQ(board.Bitmap().Pixel(2 * step.cellSize + 2, step.cellSize + 2), clNavy);
        EXPECT_EQ(board.Bitmap().Pixel(step.cellSize + 2, step.cellSize + 2), clCream);
        EXPECT_EQ(MemoViews[2]->y(), 19 + 5 * step.cellSize + 30);
        EXPECT_EQ(BoardViews[2]->geometry(), QRect(295, 19 + 5 * step.cellSize + 30 + 16, 0, 0));
        EXPECT_EQ(Document.Chunk(2).Prose.Top, MemoViews[2]->y());
    }
    EXPECT_EQ(BoardViews[1]->Bitmap().Image(), before);
}

TEST(Zoom, StopsAtOneAndThirtyTwoPixelsAndOnePixelCellsHaveNoRules)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kGliderAndProse);
    for (int i = 0; i < 20; ++i)
        form.zoomIn1->trigger();
    EXPECT_EQ(BoardViews[1]->CellSize(), 32);
    for (int i = 0; i < 20; ++i)
        form.zoomOut1->trigger();
    TCellDraw& board = *BoardViews[1];
    ASSERT_EQ(board.CellSize(), 1);
    ASSERT_EQ(board.size(), QSize(7, 5));
    // Each pixel is its cell: navy where one lives, cream everywhere else, border included.
    const QImage picture = board.grab().toImage();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool live = board.Cell(x, y) != 0;
            EXPECT_EQ(ColorOfPixel(picture.pixel(x, y)), live ? clNavy : clCream) << x << ", " << y;
        }
}

TEST(Zoom, TheChunkAtTheTopOfTheViewStaysThere)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat("A glider\r\nbo$2bo$3o!\r\n", 200));
    const struct {
        const char* name;
        std::int64_t offset;   // from the top of chunk 120's prose box
    } anchors[] = {{"its prose at the top", 0}, {"its board at the top", 16}};
    for (const auto& anchor : anchors) {
        SCOPED_TRACE(anchor.name);
        form.actualSize1->trigger();
        form.ScrollBox1->ScrollTo(Document.Chunk(120).Prose.Top + anchor.offset);
        form.zoomIn1->trigger();
        form.zoomIn1->trigger();
        FormFixture::Settle();
        EXPECT_EQ(ChunksInView(*form.ScrollBox1).first, 120);
        EXPECT_EQ(form.ScrollBox1->Position(), Document.Chunk(120).Prose.Top + anchor.offset);
        EXPECT_EQ(BoardViews[120]->mapTo(form.ScrollBox1->viewport(), QPoint(0, 0)).y(), 16 - anchor.offset);
    }
}

TEST(Zoom, PatternLinesShownAsTextFollowTheirChunkAndCountForNoChunk)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    // The pattern lines of chunks 2 and 3 make no board and are shown as text where their boards
    // would stand.
    fixture.Open("A glider\r\nbo$2bo$3o!\r\nCapitals:\r\nOOO\r\nMore:\r\nOOO\r\nThe end\r\n");
    ASSERT_EQ(ChunkCount, 4);
    ASSERT_NE(PatternTextViews.at(2), nullptr);
    ASSERT_NE(PatternTextViews.at(3), nullptr);
    for (int cellSize : {8, 10}) {
        SCOPED_TRACE(cellSize);
        form.zoomIn1->trigger();
        FormFixture::Settle();
        EXPECT_EQ(Document.Made(), 4);
        EXPECT_EQ(BoardViews[1]->CellSize(), cellSize);
        for (int n : {2, 3}) {
            const TMemo& text = *PatternTextViews[static_cast<std::size_t>(n)];
            EXPECT_EQ(text.y(), BoardViews[static_cast<std::size_t>(n)]->y());
            EXPECT_EQ(Document.Chunk(n).PatternText->Top, text.y());
            EXPECT_EQ(MemoViews[static_cast<std::size_t>(n) + 1]->y(), text.y() + text.height() + 30);
        }
    }
}
