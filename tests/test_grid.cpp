// The cells a pattern is held in, and their transfer onto a board view.

#include "app/window/TransferGrid.h"
#include "components/CellDraw.h"
#include "document/LoadPattern.h"
#include "document/Pattern.h"
#include "document/ReadLife105.h"
#include "document/ReadRle.h"
#include "support/PatternBoard.h"
#include "support/TempFolder.h"

#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

// Runs as a reader gives them, in reading order, and the cells they must make.
struct TCellsCase {
    const char* Name;
    std::vector<TCellRun> Runs;
    std::vector<TCellRun> Expected;   // the maximal runs, in order
};

void PrintTo(const TCellsCase& c, std::ostream* out)
{
    *out << c.Name;
}

class PatternCellsHold : public testing::TestWithParam<TCellsCase> {};

std::vector<TCellRun> RunsOf(const TPatternCells& cells)
{
    std::vector<TCellRun> runs;
    cells.ForEachRun([&](const TCellRun& run) {
        if (!runs.empty() && runs.back().Y == run.Y && runs.back().X + static_cast<std::int64_t>(runs.back().Length) == run.X)
            runs.back().Length += run.Length;
        else
            runs.push_back(run);
    });
    return runs;
}

TEST_P(PatternCellsHold, TheirRunsWhole)
{
    const TCellsCase& c = GetParam();
    TPatternCellsWriter writer(kPatternMemoryLimit);
    for (const TCellRun& run : c.Runs)
        writer.Add(run);
    const TPatternCells cells = writer.Finish();
    EXPECT_EQ(RunsOf(cells), c.Expected);
    std::uint64_t count = 0;
    for (const TCellRun& run : c.Expected)
        count += run.Length;
    EXPECT_EQ(cells.Count(), count);
    // The same runs in any order, repeated, make the same cells.
    std::vector<TCellRun> shuffled = c.Runs;
    shuffled.insert(shuffled.end(), c.Runs.begin(), c.Runs.end());
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(RunsOf(CellsOfRuns(shuffled, kPatternMemoryLimit)), c.Expected);
}

const TCellsCase kCellsCases[] = {
    {"Empty", {}, {}},
    {"Glider", {{1, 2, 1}, {2, 3, 1}, {3, 1, 3}}, {{1, 2, 1}, {2, 3, 1}, {3, 1, 3}}},
    {"TouchingRunsJoin", {{5, 1, 3}, {5, 4, 2}, {5, 6, 200}, {5, 206, 1}}, {{5, 1, 206}}},
    {"RunsAcrossWordsAndGaps", {{0, 60, 10}, {0, 100, 1}, {0, 300, 1}, {0, 1000, 500}, {0, 1600, 2}},
     {{0, 60, 10}, {0, 100, 1}, {0, 300, 1}, {0, 1000, 500}, {0, 1600, 2}}},
    {"FarApartAndNegative", {{-2000000000, -2147483647, 1}, {0, 0, 1}, {2000000000, 2147483000, 647}},
     {{-2000000000, -2147483647, 1}, {0, 0, 1}, {2000000000, 2147483000, 647}}},
    {"TheLongestRun", {{1, 1, 2147483647u - 1}}, {{1, 1, 2147483647u - 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PatternCellsHold, testing::ValuesIn(kCellsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Dense boards cost about a bit a cell, sparse ones nothing for their empty area, long runs no
// more than short ones; a rectangle is read without the rest.
TEST(PatternCells, StayCompactAndReadByRectangle)
{
    std::mt19937 random(7);
    TPatternCellsWriter dense(kPatternMemoryLimit);
    for (int y = 1; y <= 800; ++y)
        for (int x = 1; x <= 800; ++x)
            if (random() & 1)
                dense.Add({y, x, 1});
    const TPatternCells soup = dense.Finish();
    EXPECT_LT(soup.MemoryUsed(), 110'000u);
    EXPECT_EQ(soup.Bounds(), (life::Rect{1, 1, 800, 800}));

    TPatternCellsWriter sparse(kPatternMemoryLimit);
    sparse.Add({-1000000, 5, 1});
    sparse.Add({0, 2000000000, 2});
    sparse.Add({1000000, -7, 147483647});
    const TPatternCells far = sparse.Finish();
    EXPECT_LT(far.MemoryUsed(), 200u);
    EXPECT_EQ(far.Bounds(), (life::Rect{-7, -1000000, 2000000009, 2000001}));
    std::vector<life::Cell> inside;
    far.ForEachCellIn({1999999999, -5, 3, 10}, [&](const life::Cell& cell) { inside.push_back(cell); });
    EXPECT_EQ(inside, (std::vector<life::Cell>{{2000000000, 0}, {2000000001, 0}}));

    std::uint64_t counted = 0;
    soup.ForEachCellIn({100, 100, 50, 50}, [&](const life::Cell& cell) {
        EXPECT_TRUE(cell.X >= 100 && cell.X < 150 && cell.Y >= 100 && cell.Y < 150);
        ++counted;
    });
    std::uint64_t expected = 0;
    soup.ForEachCell([&](const life::Cell& cell) { expected += cell.X >= 100 && cell.X < 150 && cell.Y >= 100 && cell.Y < 150; });
    EXPECT_EQ(counted, expected);
}

// A read past its memory limit stops with a message instead of taking what it asks for.
TEST(PatternCells, RefuseToPassTheirMemoryLimit)
{
    TPatternCellsWriter writer(4096);
    EXPECT_THROW(
        {
            for (int y = 0; y < 1000; ++y)
                writer.Add({y, 0, 1});
        },
        TPatternTooLarge);
}

// H = W = 0 gives a board of 2 x 2 cells: of the pattern's cells only (1, 1) lies on it.
TEST(Transfer, ZeroFiguresCopyOneCell)
{
    TestBoard board;
    TransferGrid(board.View(), PatternOf({0, 0}, {{1, 1}, {2, 1}, {1, 2}}));
    ExpectBoard(board.View(), 2, 2, {{1, 1}});
}

// Pattern cell (3, 2) is view cell (3, 2): the fourth column from the left, the third row from
// the top, below and right of the empty margin.
TEST(Transfer, GridCellGoesToTheSameViewCell)
{
    TestBoard board;
    TransferGrid(board.View(), PatternOf({2, 3}, {{3, 2}}));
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
    TransferGrid(board.View(), PatternOf({3, 5}, {}));
    EXPECT_EQ(paints.sizes, (std::vector<std::pair<int, int>>{{320 * 7, 5 * 7}, {7 * 7, 5 * 7}}));
}

// A board of the size the view already holds still sizes the view to it, with the same cells.
TEST(Transfer, BoardOfTheHeldSizeIsSizedToIt)
{
    TestBoard board;
    TransferGrid(board.View(), PatternOf({238, 318}, {{1, 1}, {318, 238}}));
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

// A pattern larger than 800 x 800 keeps all its cells (CellSize 2 keeps the picture small).
TEST(Transfer, PatternPastEightHundredCellsIsWhole)
{
    TestBoard board;
    board->SetCellSize(2);
    TCellSet cells;
    for (int x = 1; x <= 999; ++x) {
        cells.insert({x, 1});
        cells.insert({x, 999});
    }
    TransferGrid(board.View(), PatternOf({998, 998}, cells));
    EXPECT_EQ(board->BoardHeight(), 1000);
    EXPECT_EQ(board->BoardWidth(), 1000);
    EXPECT_EQ(LiveCells(board.View()), cells);
}

// The largest figures do not overflow the board size: it stays at the largest Integer, and the
// view keeps to its own limit.
TEST(Transfer, LargestFiguresGiveTheLargestBoard)
{
    TestBoard board;
    TransferGrid(board.View(), PatternOf({kMaxInteger, kMaxInteger}, {}));
    EXPECT_EQ(board->BoardHeight(), kMaxInteger);
    EXPECT_EQ(board->BoardWidth(), kMaxInteger);
    EXPECT_GT(board->width(), 0);
    EXPECT_GT(board->height(), 0);
    EXPECT_EQ(LiveCells(board.View()), TCellSet{});
}

} // namespace
