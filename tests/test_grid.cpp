// The grid and its transfer onto a board view.

#include "app/window/TransferGrid.h"
#include "components/CellDraw.h"
#include "document/Grid.h"
#include "document/LoadPattern.h"
#include "document/ReadLife105.h"
#include "document/ReadRle.h"
#include "support/PatternBoard.h"
#include "support/TempFolder.h"

#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(Grid, IsOneBlockOf800By800CellsColumnFirst)
{
    EXPECT_EQ(sizeof(Grid), 2'560'000u);
    ClearGrid();
    StoreCell(3, 2, 1);
    EXPECT_EQ(&Grid[2][1] - &Grid[0][0], 2 * kGridSize + 1);
    EXPECT_EQ(Grid[2][1], 1);
}

// Stores outside columns and rows 1 to 800 are dropped, never clipped to the edge.
TEST(Grid, StoresOnlyInsideTheBounds)
{
    ClearGrid();
    for (const auto& [x, y] : {std::pair<std::int64_t, std::int64_t>{0, 1}, {1, 0}, {801, 1}, {1, 801},
                               {-1, 5}, {kMaxInteger, 1}, {std::int64_t{1} << 40, 1}})
        StoreCell(x, y, 1);
    StoreRun(-5, 1, 5, 1);      // columns -5 to -1
    StoreRun(801, 2, 10, 1);    // all past the grid
    StoreRun(1, 801, 800, 1);   // a row past the grid
    StoreRun(1, 0, 800, 1);
    for (int x = 0; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y)
            ASSERT_EQ(Grid[x][y], 0) << x + 1 << ", " << y + 1;
    StoreRun(799, 800, kMaxInteger, 1);
    StoreRun(0, 1, 2, 1);       // columns 0 and 1
    EXPECT_EQ(Grid[797][799], 0);
    EXPECT_EQ(Grid[798][799], 1);
    EXPECT_EQ(Grid[799][799], 1);
    EXPECT_EQ(Grid[0][0], 1);
    EXPECT_EQ(Grid[1][0], 0);
}

// A clear leaves every cell 0, wherever the cells since the last clear were stored and by
// whichever store.
TEST(Grid, ClearLeavesEveryCellDead)
{
    ClearGrid();
    StoreCell(800, 800, 1);
    StoreCell(400, 1, 7);
    StoreRun(795, 3, 10, 1);
    ClearGrid();
    StoreRun(2, 5, 3, 1);
    ClearGrid();
    for (int x = 0; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y)
            ASSERT_EQ(Grid[x][y], 0) << x + 1 << ", " << y + 1;
}

// H = W = 0 gives a board of 2 x 2 cells and one copied cell, (1, 1).
TEST(Transfer, ZeroFiguresCopyOneCell)
{
    TestBoard board;
    ClearGrid();
    StoreCell(1, 1, 1);
    StoreCell(2, 1, 1);
    StoreCell(1, 2, 1);
    TransferGrid(board.View(), GridPattern({0, 0}));
    ExpectBoard(board.View(), 2, 2, {{1, 1}});
}

// Grid cell (3, 2) is view cell (3, 2): the fourth column from the left, the third row from the
// top, below and right of the empty margin.
TEST(Transfer, GridCellGoesToTheSameViewCell)
{
    TestBoard board;
    ClearGrid();
    StoreCell(3, 2, 1);
    TransferGrid(board.View(), GridPattern({2, 3}));
    ExpectBoard(board.View(), 5, 4, {{3, 2}});
    const TBitmap& bitmap = board->Bitmap();
    EXPECT_EQ(bitmap.Pixel(3 * 7 + 1, 2 * 7 + 1), clNavy);
    EXPECT_EQ(bitmap.Pixel(3 * 7 + 6, 2 * 7 + 6), clNavy);
    EXPECT_NE(bitmap.Pixel(2 * 7 + 6, 2 * 7 + 3), clNavy);
    EXPECT_NE(bitmap.Pixel(3 * 7 + 3, 1 * 7 + 6), clNavy);
}

// The height is assigned first: a shown view is rebuilt and repainted at each new size, first at
// its old width and the new height, then at both new sizes.
TEST(Transfer, SetsTheHeightBeforeTheWidth)
{
    struct PaintSizes : QObject {
        std::vector<std::pair<int, int>> sizes;   // width, height in pixels
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                const QWidget* view = static_cast<QWidget*>(watched);
                sizes.push_back({view->width(), view->height()});
            }
            return false;
        }
    } paints;
    TestBoard board;
    board->resize(1, 1);   // a window of no pixels is never exposed
    board->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board.View()));
    board->installEventFilter(&paints);
    ClearGrid();
    TransferGrid(board.View(), GridPattern({3, 5}));
    EXPECT_EQ(paints.sizes, (std::vector<std::pair<int, int>>{{320 * 7, 5 * 7}, {7 * 7, 5 * 7}}));
}

// A board of the size the view already holds still sizes the view to it, with the same cells.
TEST(Transfer, BoardOfTheHeldSizeIsSizedToIt)
{
    TestBoard board;
    ClearGrid();
    StoreCell(1, 1, 1);
    StoreCell(318, 238, 1);
    TransferGrid(board.View(), GridPattern({238, 318}));
    ExpectBoard(board.View(), 320, 240, {{1, 1}, {318, 238}});
}

// Two patterns read one after the other: the second board shows nothing of the first.
TEST(Transfer, TwoPatternsInARowShareNothing)
{
    TempFolder folder;
    TestBoard first(1);
    TestBoard second(2);
    TestBoard third(3);
    ShowOn(1, ReadRle(folder.Write("1.lif", "3o$3o!")));
    ShowOn(2, ReadRle(folder.Write("2.lif", "o$bo!")));
    ExpectBoard(second.View(), 6, 4, {{1, 1}, {2, 2}});
    ShowOn(3, ReadLife105(folder.Write("3.lif", ".*\n*")));
    ExpectBoard(third.View(), 4, 5, {{2, 1}, {1, 2}});
}

// Figures past the grid: the copy reads dead cells beyond it. (CellSize 2 keeps the picture small.)
TEST(Transfer, FiguresPastTheGridCopyDeadCellsBeyondIt)
{
    TestBoard board;
    board->SetCellSize(2);
    ClearGrid();
    StoreRun(1, 1, kGridSize, 1);
    StoreRun(1, kGridSize, kGridSize, 1);
    TransferGrid(board.View(), GridPattern({1000, 1000}));
    EXPECT_EQ(board->BoardHeight(), 1002);
    EXPECT_EQ(board->BoardWidth(), 1002);
    TCellSet expected;
    for (int x = 1; x <= kGridSize; ++x) {
        expected.insert({x, 1});
        expected.insert({x, kGridSize});
    }
    EXPECT_EQ(LiveCells(board.View()), expected);
}

// The largest figures do not overflow the board size: it stays at the largest Integer, and the
// view keeps to its own limit.
TEST(Transfer, LargestFiguresGiveTheLargestBoard)
{
    TestBoard board;
    ClearGrid();
    TransferGrid(board.View(), GridPattern({kMaxInteger, kMaxInteger}));
    EXPECT_EQ(board->BoardHeight(), kMaxInteger);
    EXPECT_EQ(board->BoardWidth(), kMaxInteger);
    EXPECT_GT(board->width(), 0);
    EXPECT_GT(board->height(), 0);
    EXPECT_EQ(LiveCells(board.View()), TCellSet{});
}

} // namespace
