// Go to generation, Copy as macrocell and the quadtree's frames as fast as it goes, on boards in a
// shown window: key G reaches a generation exactly, ahead or behind, a long one shows a progress
// dialog whose Cancel keeps the generation reached, the clipboard's macrocell reads back as the
// board's cells, and a gun running as fast as it goes steps growing powers of two.

#include "app/boards/GoToGeneration.h"
#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/BoardRun.h"
#include "document/Document.h"
#include "document/ReadMacrocell.h"
#include "support/FormFixture.h"
#include "support/LifePatterns.h"
#include "support/ReferenceLife.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const char* const kGun = "A Gosper glider gun.\r\n"
                         "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bobo$10bo5bo7bo$"
                         "11bo3bo$12b2o!\r\n";

struct TNumberCase {
    const char* Text;
    std::optional<std::uint64_t> Number;
};

TEST(GenerationNumber, ReadsDigitsGroupsAndPowersAndNothingElse)
{
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    const TNumberCase cases[] = {
        {"0", 0},
        {" 1000000000 ", 1'000'000'000},
        {"1,000,000", 1'000'000},
        {"1 000_000'000", 1'000'000'000},
        {"10^9", 1'000'000'000},
        {"2^63", std::uint64_t{1} << 63},
        {"1e12", 1'000'000'000'000},
        {"5E3", 5000},
        {"18446744073709551615", most},
        {"18446744073709551616", std::nullopt},
        {"2^64", std::nullopt},
        {"2e19", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"ten", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
        {"10^", std::nullopt},
        {"^9", std::nullopt},
        {"1e9e2", std::nullopt},
    };
    for (const TNumberCase& c : cases)
        EXPECT_EQ(GenerationNumber(QString::fromUtf8(c.Text)), c.Number) << c.Text;
    EXPECT_TRUE(GenerationNumberProblem(" ten ").startsWith("\"ten\" is not a generation"));
}

// Types `answer` into the input dialog that the next command opens.
void Answer(const QString& answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            dialog->setTextValue(answer);
            dialog->accept();
        }
    });
}

void PressG(TCellDraw& view, const QString& answer)
{
    Answer(answer);
    QTest::keyClick(&view, Qt::Key_G);
}

testing::AssertionResult Settles(TLivingBoard& board)
{
    if (QTest::qWaitFor([&] { return !board.Reaching(); }, 20000))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "still going at generation " << board.Generation();
}

// The gun's population at 10^9 is the literature's and Golly's; behind that, the board starts
// again from generation 0 and reaches the cells the reference stepper gives.
TEST(GoToGeneration, KeyGReachesTheGunsGenerationAheadAndBehind)
{
    FormFixture fixture;
    fixture.Open(kGun);
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    ASSERT_TRUE(fixture.FocusBoard(1));

    PressG(view, "1,000,000,000");
    ASSERT_TRUE(Settles(board));
    EXPECT_EQ(board.Generation(), 1'000'000'000u);
    EXPECT_EQ(board.Population(), 166'666'713u);
    EXPECT_TRUE(board.Readout().startsWith("Generation 1000000000, population 166666713")) << board.Readout().toStdString();
    EXPECT_TRUE(board.BoardRun()->Engine() == TBoardEngine::Quadtree);

    PressG(view, "100");
    ASSERT_TRUE(Settles(board));
    EXPECT_EQ(board.Generation(), 100u);
    ReferenceLife reference;
    for (const life::Cell& cell : Document.Chunk(1).Pattern.CellsWithin(view.HeldColumns(), view.HeldRows()))
        reference.Add(cell.X, cell.Y);
    reference.Step(100);
    std::vector<life::Cell> shown;
    board.ForEachCell({-1000, -1000, 2000, 2000}, [&](std::int32_t x, std::int32_t y) { shown.push_back({x, y}); });
    EXPECT_EQ(shown, reference.Cells());
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();

    PressG(view, "soon");
    ASSERT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_TRUE(FormFixture::Messages().front().contains("is not a generation"));
    EXPECT_EQ(board.Generation(), 100u);
}

// A glider on a torus, which only the tiles run, cannot reach 10^18 in a test's time: the dialog
// shows, and its Cancel leaves the board at the generation it reached, stepping no further.
TEST(GoToGeneration, CancelKeepsTheGenerationReached)
{
    FormFixture fixture;
    fixture.Open("A glider on a torus.\r\nx = 3, y = 3, rule = B3/S23:T64,64\r\nbo$2bo$3o!\r\n");
    TLivingBoard& board = BoardOf(1);
    board.GoTo(1'000'000'000'000'000'000);
    QProgressDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            dialog = fixture.Form().findChild<QProgressDialog*>();
            return dialog && dialog->isVisible();
        },
        10000));
    EXPECT_TRUE(dialog->labelText().contains("1000000000000000000"));
    dialog->cancel();
    ASSERT_TRUE(Settles(board));
    const std::uint64_t reached = board.Generation();
    EXPECT_GT(reached, 0u);
    EXPECT_LT(reached, 1'000'000'000'000'000'000u);
    QTest::qWait(100);
    EXPECT_EQ(board.Generation(), reached);
    EXPECT_EQ(board.BoardRun()->Generation(), reached);
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
}

// The gun at 10^6 holds 166,713 cells; the macrocell on the clipboard is read back by the
// collection's macrocell reader as exactly those cells. A rule of more states has no macrocell
// of two states to copy and says so.
TEST(CopyAsMacrocell, TheClipboardReadsBackAsTheBoardsCells)
{
    FormFixture fixture;
    fixture.Open(std::string(kGun) + "Brian's Brain.\r\nx = 2, y = 2, rule = /2/3\r\n2o$2o!\r\n");
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    board.GoTo(1'000'000);
    ASSERT_TRUE(Settles(board));
    ASSERT_TRUE(fixture.FocusBoard(1));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    ASSERT_TRUE(text.starts_with("[M2]")) << text.substr(0, 100);

    // The reader takes the lines below the "[M2]" line, as a collection holds them.
    const std::optional<TPattern> read = ReadMacrocell(fixture.Temp().Write("gun.mc", text.substr(text.find('\n') + 1)));
    ASSERT_TRUE(read);
    std::vector<life::Cell> copied;
    read->ForEachCell([&](const life::Cell& cell) { copied.push_back(cell); });
    std::vector<life::Cell> shown;
    board.ForEachCell(board.BoardRun()->BoundingBox(), [&](std::int32_t x, std::int32_t y) { shown.push_back({x, y}); });
    EXPECT_EQ(shown.size(), 166'713u);
    EXPECT_EQ(FromCorner(copied), FromCorner(shown));

    BoardOf(2).CopyAsMacrocell();
    ASSERT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_TRUE(FormFixture::Messages().front().contains("has 3")) << FormFixture::Messages().front().toStdString();
}

// As fast as it goes the gun leaves the tiles for the quadtree and steps a growing power of two
// a frame, which the readout names, as far as the stage can show the gun's stream; the figures it
// shows are those of a run stepped there at once.
TEST(AsFastAsItGoes, TheQuadtreeStepsGrowingPowersOfTwo)
{
    FormFixture fixture;
    fixture.Open(kGun);
    TLivingBoard& board = BoardOf(1);
    board.SetSpeed(0);
    board.Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Generation() > 100'000'000u; }, 20000))
        << "at generation " << board.Generation() << " running " << board.Running() << " idle " << board.Idle() << " "
        << FormFixture::Messages().join(" ").toStdString() << board.Readout().toStdString();
    EXPECT_TRUE(board.Readout().contains(QRegularExpression(", step 2\\^[0-9]+$"))) << board.Readout().toStdString();
    board.Pause();
    board.Settle();
    // The frames keep the stream within what the stage shows zoomed out all the way.
    EXPECT_EQ(board.CountCells(board.Camera().Cells()), board.Population());

    const TCellDraw& view = *BoardViews.at(1);
    TBoardRun run(Document.Chunk(1).Pattern.CellsWithin(view.HeldColumns(), view.HeldRows()), Document.Chunk(1).Rule());
    run.Step(board.Generation());
    EXPECT_EQ(board.BoardRun()->PopulationText(), run.PopulationText());
    EXPECT_EQ(board.Population(), run.Population());
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
}

} // namespace
