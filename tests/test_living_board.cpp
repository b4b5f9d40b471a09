// Living boards in a shown window: the board's keys and menu commands, what a running board
// shows and what Reset gives back, the chunk's rule, Copy as RLE read back through the RLE
// reader, and Close while boards run. The stage's camera, mouse, readout and idling have their
// own file (test_board_stage.cpp).

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/BoardCamera.h"
#include "document/BoardRule.h"
#include "document/LoadPattern.h"
#include "document/Pattern.h"
#include "document/ReadLife105.h"
#include "document/ReadRle.h"
#include "platform/Application.h"
#include "platform/TextFile.h"
#include "support/FormFixture.h"
#include "support/LifePatterns.h"
#include "support/PatternBoard.h"
#include "support/ReferenceLife.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include <random>
#include <sstream>

namespace {

// Waits, running the event loop, until the board has reached `generation` and shown it.
testing::AssertionResult ReachesGeneration(TLivingBoard& board, std::uint64_t generation)
{
    // The wait ends at or past the wanted generation, and the equality check then rejects
    // overshoot: a board expected at 4 that stands at 5 fails at once. A board that never gets
    // there fails after 10 seconds, and the message gives the generation it stopped at.
    if (QTest::qWaitFor([&] { return board.Generation() >= generation; }, 10000) && board.Generation() == generation)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at generation " << board.Generation() << ", expected " << generation;
}

QImage Picture(QWidget& view)
{
    // One fixed pixel format for grabbed pictures lets them be compared with == and has pixel()
    // return colours with an alpha of 0xFF.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The picture Open draws of a board of the same size with `cells` live.
QImage OpenPicture(const TCellDraw& like, const std::vector<life::Cell>& cells)
{
    // A fresh view takes nothing but the size from `like`, so cells or a stage that `like` already
    // has cannot leak into the expected picture.
    TCellDraw view;
    view.SetBoardHeight(like.BoardHeight());
    view.SetBoardWidth(like.BoardWidth());
    for (const life::Cell& cell : cells)
        view.SetCell(cell.X, cell.Y, 1);
    // A copy: the view's image shares the view's pixels.
    return view.Bitmap().Image().convertToFormat(QImage::Format_RGB32).copy();
}

// The cells the stage's picture shows live: those whose interior pixels are navy, found through
// the camera that the board shows them with (zoomed in, a cell's interior is off its grid lines).
std::vector<life::Cell> ShownLive(TLivingBoard& board, TCellDraw& view)
{
    const QImage picture = Picture(view);
    const TBoardCamera& camera = board.Camera();
    const int p = camera.PixelsPerCell();
    const life::Rect cells = camera.Cells();
    // Filled row by row and left to right, so a test that compares the result with a list must
    // give its cells by Y first, then by X.
    std::vector<life::Cell> live;
    for (std::int64_t row = 0; row < cells.Height; ++row)
        for (std::int64_t column = 0; column < cells.Width; ++column) {
            // The middle pixel of the cell. With 8 pixels per cell, column 2 is sampled at x = 2 *
            // 8 + 4 = 20; with 1 pixel per cell, p / 2 is 0 and the cell's own pixel is taken.
            const QPoint pixel(static_cast<int>(column * p + p / 2), static_cast<int>(row * p + p / 2));
            // The camera's cells may reach beyond the picture's edge, so a cell whose middle lies
            // outside is left out instead of being read from an invalid position.
            if (pixel.x() < camera.Width() && pixel.y() < camera.Height()
                && picture.pixel(pixel) == (PixelOf(clNavy) | 0xFF000000u))
                live.push_back({static_cast<std::int32_t>(cells.Left + column), static_cast<std::int32_t>(cells.Top + row)});
        }
    return live;
}

const char* const kGlider = "A glider.\r\nbo$2bo$3o!\r\n";

TEST(LivingBoard, StepKeysMoveTheGliderAndResetBringsBackTheOpenPicture)
{
    FormFixture fixture;
    fixture.Open(kGlider);
    // Views and boards are numbered from 1, in step with each other: view 1 shows board 1.
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    const QImage opened = Picture(view);
    // Cells count from 1: the first line, bo, has its live cell at column 2 of row 1. This also
    // checks that a board which has not been stepped shows the plain Open picture.
    ASSERT_EQ(opened, OpenPicture(view, {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));

    ASSERT_TRUE(fixture.FocusBoard(1));
    // Space and N alternate, two presses of each, so both keys must step by one generation for the
    // total to come to 4.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&view, i % 2 ? Qt::Key_N : Qt::Key_Space);
    // Steps finish while the event loop runs, so the counts and the picture are read only after
    // this wait.
    ASSERT_TRUE(ReachesGeneration(board, 4));
    EXPECT_FALSE(board.AtStart());
    EXPECT_EQ(board.Population(), 5u);
    // One cell down and right, on the stage the board grew to.
    EXPECT_GT(view.width(), opened.width());
    // A glider repeats its shape after 4 generations, one cell further along each axis: (2, 1)
    // becomes (3, 2), and so on for the other four cells.
    EXPECT_EQ(ShownLive(board, view), (std::vector<life::Cell>{{3, 2}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(view.Cell(2, 1), 1) << "the view's own cells stay those of the start";

    // With Shift, Space steps 10 generations, from 4 to 14.
    QTest::keyClick(&view, Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(ReachesGeneration(board, 14));

    QTest::keyClick(&view, Qt::Key_R);
    // Nothing waits between the key and these checks: Reset has to have taken effect by the time
    // the key event returns.
    EXPECT_TRUE(board.AtStart());
    EXPECT_EQ(board.Generation(), 0u);
    EXPECT_EQ(view.size(), opened.size());
    EXPECT_EQ(Picture(view), opened);
    // The view's own bitmap is compared too, as the grabbed picture alone would not show whether
    // the bitmap had been left changed.
    EXPECT_EQ(view.Bitmap().Image().convertToFormat(QImage::Format_RGB32), opened);

    // After a reset the board steps from its start again.
    QTest::keyClick(&view, Qt::Key_Space);
    ASSERT_TRUE(ReachesGeneration(board, 1));
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
}

TEST(LivingBoard, RunsAndPausesWithEnterAndTheStageKeepsTheGliderInSight)
{
    FormFixture fixture;
    fixture.Open(kGlider);
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    ASSERT_TRUE(fixture.FocusBoard(1));
    // Speed 0 means as fast as it goes, the same value the menu command of that name sets.
    board.SetSpeed(0);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(board.Running());
    // A free-running board may pass 40 between two looks, so this asks for at least 40 and not, as
    // ReachesGeneration does, for an exact count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Generation() >= 40; }, 10000));
    // Qt reports the keypad's Enter as a different key from Return, so starting with one and
    // pausing with the other covers both.
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(board.Running());
    // The generation is noted after Settle and must then hold still through 50 ms of event loop,
    // which shows that the pause really stopped the board.
    board.Settle();
    const std::uint64_t paused = board.Generation();
    QTest::qWait(50);
    EXPECT_EQ(board.Generation(), paused);
    // The glider has left the 7 x 5 board and lives on, on the stage.
    EXPECT_EQ(board.Population(), 5u);
    // By generation 40 the glider has moved 40 / 4 = 10 cells along both axes, so its cell at (2,
    // 1) is at (12, 11), well outside the 7 x 5 rectangle.
    EXPECT_EQ(board.CountCells({0, 0, 7, 5}), 0u);
    EXPECT_EQ(ShownLive(board, view).size(), 5u);
}

TEST(LivingBoard, AFocusedBoardTakesItsKeysAndEscapeGivesTheDocumentKeysBack)
{
    FormFixture fixture;
    std::string text = kGlider;
    for (int i = 0; i < 200; ++i)
        text += "Prose that makes the document longer than its window.\r\n";
    fixture.Open(text);
    TForm1& form = fixture.Form();
    TCellDraw& view = *BoardViews.at(1);
    ASSERT_TRUE(fixture.FocusBoard(1));
    QScrollBar* scroll = form.ScrollBox1->verticalScrollBar();
    // Without room to scroll, the later check that the value stays 0 would pass whatever Space
    // did.
    ASSERT_GT(scroll->maximum(), 0);

    QTest::keyClick(&view, Qt::Key_Space);
    ASSERT_TRUE(ReachesGeneration(BoardOf(1), 1));
    EXPECT_EQ(scroll->value(), 0) << "Space stepped the board and did not page";

    // A thin mark two pixels outside the focused board, gone with the focus.
    QWidget& client = *form.ScrollBox1->Client();
    // Two pixels above the board's top edge and a little in from its left corner. The next pixel
    // down must still be cream, which pins the mark as a thin line with a gap between it and the
    // board.
    const QPoint onMark = view.geometry().topLeft() + QPoint(5, -2);
    // Grabs a single pixel of the scrolled area anew at each call, so the same point can be read
    // with and without the focus.
    const auto colourAt = [&](QPoint point) { return client.grab(QRect(point, QSize(1, 1))).toImage().pixel(0, 0); };
    EXPECT_EQ(colourAt(onMark), view.palette().color(QPalette::Highlight).rgb());
    EXPECT_EQ(colourAt(onMark + QPoint(0, 1)), PixelOf(clCream) | 0xFF000000u);

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(form.ScrollBox1->hasFocus());
    EXPECT_EQ(colourAt(onMark), PixelOf(clCream) | 0xFF000000u);
    QTest::keyClick(form.ScrollBox1, Qt::Key_Space);
    EXPECT_GT(scroll->value(), 0);
    // The second Space paged the document and did not reach the board, which is still at the one
    // step it took before Escape.
    EXPECT_EQ(BoardOf(1).Generation(), 1u);
}

// Opens the board's context menu as a right-click does, and once it shows, triggers the command
// at `path` (a submenu's caption, then the command's) and closes it; returns the captions the
// menu showed.
QStringList ChooseFromMenu(TCellDraw& view, QStringList path)
{
    QStringList captions;
    // The timer must be set before the event is sent, because sendEvent does not come back until
    // the menu has closed; the timer fires in the menu's own event loop. That also keeps the
    // captured locals alive while the lambda uses them.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            captions.append(action->text());
        QMenu* from = menu;
        // For {"Spee&d", "As fast as it goes"} the first caption has a submenu, so the search
        // moves into it, and the second is triggered there. Captions must match exactly, ampersand
        // included. One that matches nothing is passed over silently, so callers check the effect
        // on the board.
        for (const QString& caption : path)
            for (QAction* action : from->actions())
                if (action->text() == caption) {
                    if (action->menu())
                        from = action->menu();
                    else
                        action->trigger();
                    break;
                }
        // Closing the menu ends its event loop and lets sendEvent return, even when no caption
        // matched.
        menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), view.mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(&view, &click);
    return captions;
}

TEST(LivingBoard, ARightClickOpensTheBoardsMenu)
{
    FormFixture fixture;
    fixture.Open(kGlider);
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    const QStringList captions = ChooseFromMenu(view, {"Spee&d", "As fast as it goes"});
    for (const char* caption : {"&Run", "&Step", "Step &10", "R&eset", "Spee&d", "&View", "&Copy as RLE"})
        EXPECT_TRUE(captions.contains(caption)) << caption << " in " << captions.join(", ").toStdString();
    EXPECT_EQ(board.Speed(), 0);

    ChooseFromMenu(view, {"Step &10"});
    ASSERT_TRUE(ReachesGeneration(board, 10));
    // The menu then offers the readout and, while running, Pause.
    ChooseFromMenu(view, {"&Run"});
    EXPECT_TRUE(board.Running());
    // Run has become Pause in the menu of a running board; the captions were collected before the
    // command was triggered, so they show the running state.
    const QStringList running = ChooseFromMenu(view, {"&Pause"});
    EXPECT_TRUE(running.contains("&Pause"));
    EXPECT_TRUE(std::any_of(running.begin(), running.end(), [](const QString& c) { return c.startsWith("Generation"); }));
    EXPECT_FALSE(board.Running());
}

// Counts the paint events a widget gets.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 for anything else.
        Paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the widget still paints as usual while it is
        // being counted.
        return false;
    }
};

TEST(LivingBoard, BoardsOutOfSightRunWithoutBeingPainted)
{
    FormFixture fixture;
    std::string text = kGlider;
    for (int i = 0; i < 200; ++i)
        text += "Prose between the two boards.\r\n";
    text += kGlider;
    fixture.Open(text);
    ASSERT_EQ(ChunkCount, 2);
    // The counters are installed after Open and declared after the fixture, so they are destroyed
    // before its widgets.
    TPaintCounter inSight(*BoardViews.at(1));
    TPaintCounter outOfSight(*BoardViews.at(2));
    for (const int n : {1, 2}) {
        BoardOf(n).SetSpeed(0);
        BoardOf(n).Run();
    }
    // Waiting for board 2 to pass generation 100 and for board 1 to be painted gives the zero
    // below its meaning: time has passed, and painting does go on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return BoardOf(2).Generation() > 100 && inSight.Paints > 0; }, 10000));
    EXPECT_EQ(outOfSight.Paints, 0);

    QScrollBar* scroll = fixture.Form().ScrollBox1->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    const std::uint64_t generation = BoardOf(2).Generation();
    // Scrolling into view can cause one paint by itself, so more than one is asked for, along with
    // further generations.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outOfSight.Paints > 1 && BoardOf(2).Generation() > generation; }, 10000));
}

struct TRuleLineCase {
    const char* Name;
    TChunkFormat Format;
    const char* Line;
    // Empty when the line says nothing about the rule, which is not the same as a size line
    // without one: that gives B3/S23.
    std::optional<std::string> Rule;
};

void PrintTo(const TRuleLineCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RuleLines : public testing::TestWithParam<TRuleLineCase> {};

TEST_P(RuleLines, GiveTheRuleText)
{
    // The text comes back as written, so 23/3 is not turned into B3/S23. The format decides how a
    // line is read: #N gives Conway's rule in Life 1.05 but is a name in RLE.
    EXPECT_EQ(RuleTextOfLine(GetParam().Line, GetParam().Format), GetParam().Rule);
}

const TRuleLineCase kRuleLines[] = {
    {"SizeLineWithRule", TChunkFormat::Rle, "x = 3, y = 3, rule = B36/S23", "B36/S23"},
    {"SizeLineWithoutSpaces", TChunkFormat::Rle, "x=3,y=3,rule=23/3", "23/3"},
    {"SizeLineWithoutRuleIsConway", TChunkFormat::Rle, "x = 3, y = 3", "B3/S23"},
    {"SizeLineKeepsWhatFollowsTheRule", TChunkFormat::Rle, "x = 3, y = 3, rule = B3/S23:T10,10", "B3/S23:T10,10"},
    {"ProseMentioningX", TChunkFormat::Rle, "x marks the spot, rule = B36/S23", std::nullopt},
    {"RleNameLine", TChunkFormat::Rle, "#N Glider", std::nullopt},
    {"Life105NormalRules", TChunkFormat::Life105, "#N", "B3/S23"},
    {"Life105RuleLine", TChunkFormat::Life105, "#R 23/36", "23/36"},
    {"Life105NameIsNoRule", TChunkFormat::Life105, "#Name", std::nullopt},
    {"Life105IgnoresSizeLines", TChunkFormat::Life105, "x = 3, y = 3, rule = B36/S23", std::nullopt},
    {"NoPatternNoRule", TChunkFormat::None, "#R 23/36", std::nullopt},
};

// Puts the case's name in the test's name; the names must therefore be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, RuleLines, testing::ValuesIn(kRuleLines),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LivingBoard, TakesTheLastRuleOfItsChunkAndEachChunkItsOwn)
{
    FormFixture fixture;
    fixture.Open("x = 3, y = 3, rule = B2/S\r\nSaid first, and then:\r\nx = 3, y = 3, rule = B36/S23\r\nbo$2bo$3o!\r\n"
                 "A Life 1.05 one.\r\n#N\r\n.*.\r\n*.*\r\n"
                 "Another.\r\n#R 23/36\r\n.*.\r\n*.*\r\n"
                 "And one without a rule.\r\nbo$2bo$3o!\r\n");
    ASSERT_EQ(ChunkCount, 4);
    // The chunk has two size lines, and the later B36/S23 wins over B2/S.
    EXPECT_EQ(BoardOf(1).Rule().Rule, life::ParseRule("B36/S23"));
    EXPECT_EQ(BoardOf(2).Rule().Rule, life::ConwayRule);
    // Life 1.05 puts survival before birth, so 23/36 is the same rule as B36/S23.
    EXPECT_EQ(BoardOf(3).Rule().Rule, life::ParseRule("B36/S23"));
    // The rule of the chunk before is not carried over; without one of its own, this chunk runs
    // Conway's.
    EXPECT_EQ(BoardOf(4).Rule().Rule, life::ConwayRule);
}

TEST(LivingBoard, ARuleThatCannotRunIsNamedAndNothingRuns)
{
    FormFixture fixture;
    fixture.Open("x = 3, y = 3, rule = B3/S23:K30*,20\r\nbo$2bo$3o!\r\nx = 1, y = 1, rule = WireWorld\r\no$bo!\r\n");
    for (const int number : {1, 2}) {
        TCellDraw& view = *BoardViews.at(static_cast<std::size_t>(number));
        const QImage opened = Picture(view);
        // Emptied for each board, so the two messages counted below are this board's own: one from
        // Run and one from Step.
        FormFixture::Messages().clear();
        BoardOf(number).Run();
        BoardOf(number).Step(1);
        ASSERT_EQ(FormFixture::Messages().size(), 2);
        EXPECT_TRUE(FormFixture::Messages()[0].contains(number == 1 ? "B3/S23:K30*,20" : "WireWorld"))
            << FormFixture::Messages()[0].toStdString();
        EXPECT_FALSE(BoardOf(number).Running());
        // Gives a run that had started after all the time to show itself before the board is
        // checked for still being at its start.
        QTest::qWait(20);
        EXPECT_TRUE(BoardOf(number).AtStart());
        EXPECT_EQ(Picture(view), opened);
    }
    // Copied out, the pattern keeps the rule its chunk gives.
    EXPECT_EQ(BoardOf(2).Rle(), "x = 2, y = 2, rule = WireWorld\no$bo!\n");
}

// The live cells of an RLE text as the project's RLE reader decodes them, the first cell of the
// box at (0, 0).
std::vector<life::Cell> DecodedCells(const std::string& text)
{
    // Declared before the reader, so the folder outlives the reader that has its file open.
    TempFolder folder;
    TTextReader file(folder.Write("copied.rle", text));
    std::vector<life::Cell> cells;
    // The reader counts cells from 1, so 1 is taken off both coordinates to match the corner at
    // (0, 0).
    DecodeRle(file).ForEachCell([&](const life::Cell& cell) { cells.push_back({cell.X - 1, cell.Y - 1}); });
    return cells;
}

TEST(LivingBoard, CopyAsRlePutsTheWholeUniverseOnTheClipboardAsTheReaderReadsIt)
{
    FormFixture fixture;
    // An R-pentomino, which soon grows far past its 5 x 5 board.
    fixture.Open("An R-pentomino.\r\nb2o$2o$bo!\r\n");
    TCellDraw& view = *BoardViews.at(1);
    TLivingBoard& board = BoardOf(1);
    board.Step(120);
    ASSERT_TRUE(ReachesGeneration(board, 120));
    ASSERT_TRUE(fixture.FocusBoard(1));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    const std::string text = QGuiApplication::clipboard()->text().toStdString();

    ReferenceLife reference;
    // The same pattern as the text above, counted from 1: b2o gives (2, 1) and (3, 1). The
    // reference then runs the 120 generations independently of the board.
    for (const life::Cell& cell : std::vector<life::Cell>{{2, 1}, {3, 1}, {1, 2}, {2, 2}, {2, 3}})
        reference.Add(cell.X, cell.Y);
    reference.Step(120);
    // Moved to start at (0, 0), since an RLE text holds no position and the decoded cells start
    // there too.
    const std::vector<life::Cell> expected = FromCorner(reference.Cells());
    EXPECT_EQ(board.Population(), expected.size());

    std::int32_t width = 0, height = 0;
    for (const life::Cell& cell : expected) {
        // Coordinates start at 0, so the width is the greatest X plus 1.
        width = std::max(width, cell.X + 1);
        height = std::max(height, cell.Y + 1);
    }
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "x = " + std::to_string(width) + ", y = " + std::to_string(height) + ", rule = B3/S23");
    // The size line has already been read, so the limit of 70 characters is checked on the
    // pattern's lines alone.
    while (std::getline(lines, line))
        EXPECT_LE(line.size(), 70u) << line;
    EXPECT_TRUE(text.ends_with("!\n"));
    EXPECT_EQ(DecodedCells(text), expected);
}

// Random soups, 64 x 64 cells at half density, as RLE lines.
std::string Soup(unsigned seed)
{
    // The generator gives the same numbers for the same seed on every platform, so a failing soup
    // can be had again.
    std::mt19937 random(seed);
    std::string text;
    for (int row = 0; row < 64; ++row) {
        for (int column = 0; column < 64; ++column)
            text += random() % 2 ? 'o' : 'b';
        // Rows end with $, and the last one with ! to close the pattern.
        text += row == 63 ? "!\r\n" : "$\r\n";
    }
    return text;
}

TEST(LivingBoard, CloseAndExitStopBoardsThatRun)
{
    FormFixture fixture;
    std::string collection;
    // Six rounds of a soup and a glider make the 12 chunks expected below, with soups at odd
    // numbers and gliders at even ones.
    for (unsigned n = 0; n < 6; ++n)
        collection += "A soup.\r\n" + Soup(n) + "A glider.\r\nbo$2bo$3o!\r\n";
    for (int round = 0; round < 2; ++round) {
        fixture.Open(collection);
        ASSERT_EQ(ChunkCount, 12);
        for (int n = 1; n <= ChunkCount; ++n) {
            // Soups run flat out and gliders at speed 60, so both kinds of running are under way
            // when the document goes.
            BoardOf(n).SetSpeed(n % 2 ? 0 : 60);
            BoardOf(n).Run();
        }
        QTest::qWait(150);
        EXPECT_GT(BoardOf(1).Generation(), 0u);
        // The first round closes the document by command and then opens it again in the same
        // window; the second leaves the boards running for the fixture's destructor.
        if (round == 0)
            Application.RunCommand([&] { fixture.Form().close1Click(nullptr); });
    }
    // The second document is still running when the fixture's window goes.
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
}

} // namespace
