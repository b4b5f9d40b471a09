// A running board's stage in a shown window: it grows and the stack makes room, it keeps a
// running pattern in sight, the camera's keys, the wheel and a drag, the readout clear of the
// cells, the speed keys, and a repeating pattern that idles and still counts.

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "support/FormFixture.h"
#include "support/ReferenceLife.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

namespace {

// Steps the board 7 generations at a time up to `generation`, checking at every frame shown that
// all its live cells are in view; then runs it as fast as it goes for a moment and checks again.
testing::AssertionResult RunsInSight(TLivingBoard& board, std::uint64_t generation)
{
    const auto allInView = [&board] { return board.CountCells(board.Camera().Cells()) == board.Population(); };
    while (board.Generation() < generation) {
        board.Step(7);
        board.Settle();
        if (!allInView())
            return testing::AssertionFailure() << "generation " << board.Generation() << ": "
                                               << board.CountCells(board.Camera().Cells()) << " of " << board.Population()
                                               << " cells in view";
    }
    board.SetSpeed(0);
    board.Run();
    QTest::qWait(100);
    board.Pause();
    board.Settle();
    if (!allInView())
        return testing::AssertionFailure() << "out of view at generation " << board.Generation();
    return testing::AssertionSuccess();
}

const char* const kGlider = "A glider.\r\nbo$2bo$3o!\r\n";

struct TRunCase {
    const char* Name;
    const char* Collection;
    std::uint64_t Generations;
};

class KeptInSight : public testing::TestWithParam<TRunCase> {};

// Each pattern runs far off its board and stays wholly in view at every frame; the board grew to
// a stage as wide as the scroll box within its margins, the next chunk moved down to make room,
// and Reset gives back the board's size, picture and the layout.
TEST_P(KeptInSight, WhileItRunsAndResetGivesTheBoardBack)
{
    FormFixture fixture;
    fixture.Open(std::string(GetParam().Collection) + "The end.\r\n");
    TForm1& form = fixture.Form();
    TCellDraw& view = *BoardViews.at(1);
    const QImage opened = view.grab().toImage();
    const std::int64_t nextTop = Document.Chunk(2).Prose.Top;

    ASSERT_TRUE(RunsInSight(BoardOf(1), GetParam().Generations));
    EXPECT_EQ(view.width(), form.ScrollBox1->viewport()->width() - 20);
    EXPECT_EQ(Document.Chunk(1).Board.Height, view.height());
    EXPECT_EQ(Document.Chunk(2).Prose.Top, nextTop + view.height() - opened.height());

    BoardOf(1).Reset();
    EXPECT_EQ(view.size(), opened.size());
    EXPECT_EQ(view.grab().toImage(), opened);
    EXPECT_EQ(Document.Chunk(2).Prose.Top, nextTop);
}

const TRunCase kRunCases[] = {
    {"a_glider", kGlider, 1200},
    {"a_spaceship", "A lightweight spaceship.\r\nbo2bo$o4b$o3bo$4o!\r\n", 1200},
    {"a_methuselah", "The R-pentomino.\r\nb2o$2o$bo!\r\n", 1300},
};
INSTANTIATE_TEST_SUITE_P(Patterns, KeptInSight, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The camera's keys on a focused board: each moves or zooms the view as it says, and zooming or
// panning by hand ends autofit, which Shift+F brings back.
TEST(BoardStage, KeysZoomAndPanTheFocusedBoard)
{
    FormFixture fixture;
    fixture.Open(kGlider);
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    ASSERT_TRUE(fixture.FocusBoard(1));

    QTest::keyClick(&view, Qt::Key_BracketRight);
    ASSERT_TRUE(board.Staged());
    EXPECT_EQ(board.Camera().PixelsPerCell(), 8);
    EXPECT_FALSE(board.Camera().Autofit());
    QTest::keyClick(&view, Qt::Key_BracketLeft);
    QTest::keyClick(&view, Qt::Key_BracketLeft);
    EXPECT_EQ(board.Camera().PixelsPerCell(), 6);
    QTest::keyClick(&view, Qt::Key_1);
    EXPECT_EQ(board.Camera().PixelsPerCell(), 1);
    QTest::keyClick(&view, Qt::Key_BracketLeft);
    EXPECT_EQ(board.Camera().CellsShift(), 1) << "two cells a pixel";

    const std::int64_t x = board.Camera().OriginX(), y = board.Camera().OriginY();
    const int stepX = board.Camera().Width() / 10, stepY = board.Camera().Height() / 10;
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(board.Camera().OriginX(), x + stepX);
    EXPECT_EQ(board.Camera().OriginY(), y + 2 * stepY);
    EXPECT_EQ(fixture.Form().ScrollBox1->Position(), 0) << "the arrows moved the board, not the document";

    QTest::keyClick(&view, Qt::Key_F);
    EXPECT_EQ(board.Camera().PixelsPerCell(), 7) << "fitted at the board's own size";
    EXPECT_TRUE(board.CountCells(board.Camera().Cells()) == 5);
    QTest::keyClick(&view, Qt::Key_F, Qt::ShiftModifier);
    EXPECT_TRUE(board.Camera().Autofit());
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
}

// The wheel with Ctrl zooms about the pointer: the cell under it stays under it; a drag moves the
// plane with the pointer.
TEST(BoardStage, TheWheelZoomsAboutThePointerAndADragPans)
{
    FormFixture fixture;
    fixture.Open(kGlider);
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    board.Step(1);
    board.Settle();
    ASSERT_TRUE(board.Staged());
    const QPoint pointer(300, 100);
    const auto cellUnder = [&] {
        const TBoardCamera& camera = board.Camera();
        return (camera.OriginX() + pointer.x()) / camera.PixelsPerCell();
    };
    const std::int64_t before = cellUnder();
    QWheelEvent wheel(pointer, view.mapToGlobal(pointer), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(board.Camera().PixelsPerCell(), 8);
    EXPECT_EQ(cellUnder(), before);

    const std::int64_t x = board.Camera().OriginX(), y = board.Camera().OriginY();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(80, 110));
    QTest::mouseMove(&view, QPoint(60, 120));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(60, 120));
    EXPECT_EQ(board.Camera().OriginX(), x + 40);
    EXPECT_EQ(board.Camera().OriginY(), y - 16) << "20 pixels down, whole cells of 8";
}

// Ten blinkers along the bottom row of a 40 x 12 board: the readout stands in its strip under the
// stage, and no live cell's pixel lies in it; the tooltip shows the same figures.
TEST(BoardStage, TheReadoutNeverCoversACell)
{
    FormFixture fixture;
    std::string rle = "x = 40, y = 12\r\n11$";
    for (int i = 0; i < 10; ++i)
        rle += "3ob";
    fixture.Open("Ten blinkers.\r\n" + rle + "!\r\n");
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    for (int step = 1; step <= 2; ++step) {
        board.Step(1);
        board.Settle();
        const TBoardCamera& camera = board.Camera();
        const QRect readout = board.ReadoutPlace();
        EXPECT_GE(readout.top(), camera.Height());
        const auto* label = view.findChild<QLabel*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->geometry(), readout);
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("Generation %1, population 30").arg(step)));
        EXPECT_TRUE(board.ToolTip().split(QLatin1Char('\n')).contains(label->text())) << board.ToolTip().toStdString();
        EXPECT_EQ(board.CountCells(camera.Cells()), 30u) << "every cell is on the stage, above the readout";
    }
}

// + and - go through the speeds and then the steps, 0 goes back to the default; the readout
// names them.
TEST(BoardStage, SpeedKeysSetTheSpeedAndTheStep)
{
    FormFixture fixture;
    fixture.Open(kGlider);
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    ASSERT_TRUE(fixture.FocusBoard(1));
    QTest::keyClick(&view, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(board.Speed(), 30);
    QTest::keyClick(&view, Qt::Key_Plus);
    QTest::keyClick(&view, Qt::Key_Plus);
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_EQ(board.Speed(), 60);
    EXPECT_EQ(board.StepSize(), 4u);
    QTest::keyClick(&view, Qt::Key_Space);
    board.Settle();
    EXPECT_TRUE(board.Readout().endsWith(QStringLiteral("speed 60/s, step 4")));
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(board.StepSize(), 2u);
    QTest::keyClick(&view, Qt::Key_0);
    EXPECT_EQ(board.Speed(), TLivingBoard::kDefaultSpeed);
    EXPECT_EQ(board.StepSize(), 1u);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(board.Speed(), 1);
}

// A pulsar running as fast as it goes turns idle: its generation still counts on, and once paused
// the run holds exactly the cells of the generation shown.
TEST(BoardStage, ARepeatingPatternIdlesAndStillCounts)
{
    FormFixture fixture;
    const char* const pulsar = "2b3o3b3o2b2$o4bobo4bo$o4bobo4bo$o4bobo4bo$2b3o3b3o2b2$2b3o3b3o2b$o4bobo4bo$o4bobo4bo$"
                               "o4bobo4bo2$2b3o3b3o!";
    fixture.Open(std::string("A pulsar.\r\n") + pulsar + "\r\n");
    TLivingBoard& board = BoardOf(1);
    board.SetSpeed(0);
    board.Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Idle(); }, 10000));
    EXPECT_TRUE(board.Readout().endsWith(QStringLiteral("repeats every 3")));
    const std::uint64_t idle = board.Generation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Generation() > idle + 100; }, 10000));
    board.Pause();
    EXPECT_FALSE(board.Idle());

    ReferenceLife reference;
    const TCellDraw& view = *BoardViews.at(1);
    for (const life::Cell& cell : Document.Chunk(1).Pattern.CellsWithin(view.HeldColumns(), view.HeldRows()))
        reference.Add(cell.X, cell.Y);
    reference.Step(board.Generation() % 3);
    std::vector<life::Cell> shown;
    board.ForEachCell({-100, -100, 200, 200}, [&](std::int32_t x, std::int32_t y) { shown.push_back({x, y}); });
    EXPECT_EQ(shown, reference.Cells());
    const std::uint64_t paused = board.Generation();
    board.Step(1);
    board.Settle();
    EXPECT_EQ(board.Generation(), paused + 1);
}

} // namespace
