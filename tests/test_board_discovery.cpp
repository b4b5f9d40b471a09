// What makes the boards discoverable and keeps what they hold: every board's tooltip in one
// layout, the Menu key and Shift+F10 opening a focused board's menu whose every command shows
// its key, Tab and Shift+Tab through prose boxes and boards in document order, Save Board As in
// RLE (read back the same by the collection's readers) or PNG, and Copy as RLE with the notes.

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <set>

namespace {

// A glider with its notes and a rule of its own (HighLife), after a line of prose.
const char* const kNamedGlider = "The glider, named.\r\n"
                                 "#N Glider\r\n"
                                 "#C The smallest spaceship.\r\n"
                                 "#C Found by Richard Guy in 1970.\r\n"
                                 "x = 3, y = 3, rule = B36/S23\r\n"
                                 "bo$2bo$3o!\r\n";

// The menu the action opens, once it shows: its actions, and then it is closed.
QList<QAction*> MenuOpenedBy(const std::function<void()>& open)
{
    QList<QAction*> actions;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            actions = menu->actions();
            // Their captions and keys outlive the menu's close, not the menu itself.
            for (QAction*& action : actions)
                action = new QAction(action->text() + '\t' + action->shortcut().toString(), nullptr);
            menu->close();
        }
    });
    open();
    return actions;
}

// The cells as a set, moved so that the leftmost and topmost lie at 0.
std::set<std::pair<int, int>> Shape(const std::vector<life::Cell>& cells)
{
    int left = INT32_MAX, top = INT32_MAX;
    for (const life::Cell& cell : cells) {
        left = std::min(left, cell.X);
        top = std::min(top, cell.Y);
    }
    std::set<std::pair<int, int>> shape;
    for (const life::Cell& cell : cells)
        shape.insert({cell.X - left, cell.Y - top});
    return shape;
}

// The widget's chunk control that holds the focus: "memo N", "board N", or "the box".
std::string Focused(const TForm1& form)
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus == form.ScrollBox1)
        return "the box";
    for (std::size_t n = 1; n < MemoViews.size(); ++n) {
        if (MemoViews[n] == focus || MemoViews[n]->isAncestorOf(focus))
            return "memo " + std::to_string(n);
        if (BoardViews[n] == focus)
            return "board " + std::to_string(n);
    }
    return focus ? focus->metaObject()->className() : "nothing";
}

} // namespace

TEST(BoardDiscovery, EveryBoardHasOneTooltipLayout)
{
    FormFixture fixture;
    fixture.Open(std::string(kNamedGlider) + "A blinker without a name.\r\n.***.\r\n");
    ASSERT_EQ(ChunkCount, 2);
    ASSERT_TRUE(Document.Chunk(2).HasBoard());
    const QString hint = "Click, then Enter to run; right-click for more";
    EXPECT_EQ(BoardOf(1).ToolTip(), "Glider\n" + hint);
    EXPECT_EQ(BoardOf(2).ToolTip(), hint);
    BoardOf(1).Advance(3);
    EXPECT_EQ(BoardOf(1).ToolTip(), "Glider\n" + BoardOf(1).Readout() + "\n" + hint);
    EXPECT_TRUE(BoardOf(1).Readout().startsWith("Generation 3, population 5"));

    // What a hover shows.
    TCellDraw& view = *BoardViews[2];
    QHelpEvent hover(QEvent::ToolTip, QPoint(3, 3), view.mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(&view, &hover);
    EXPECT_EQ(QToolTip::text(), hint);
    QToolTip::hideText();
}

TEST(BoardDiscovery, TheMenuKeyAndShiftF10OpenAFocusedBoardsMenuWhoseCommandsShowTheirKeys)
{
    FormFixture fixture;
    fixture.Open(kNamedGlider);
    TCellDraw& view = *BoardViews[1];
    view.setFocus();
    ASSERT_TRUE(view.hasFocus());
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::SHIFT | Qt::Key_F10)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        const QList<QAction*> shown =
            MenuOpenedBy([&] { QTest::keyClick(&view, key.key(), key.keyboardModifiers()); });
        QStringList captions;
        for (QAction* action : shown) {
            captions << action->text();
            delete action;
        }
        // Every command with its key; the speeds' submenu has none.
        for (const char* command : {"&Run\tReturn", "&Step\tSpace", "Step &10\tShift+Space", "R&eset\tR",
                                    "&Copy as RLE\tCtrl+C", "Save &As...\tCtrl+Shift+S"})
            EXPECT_TRUE(captions.contains(command)) << command << " in " << captions.join(" | ").toStdString();
        EXPECT_TRUE(captions.contains("Spee&d\t"));
        EXPECT_FALSE(captions.join("").contains("menu"));
    }
}

TEST(BoardDiscovery, TabAndShiftTabGoThroughProseBoxesAndBoardsInDocumentOrder)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open("Prose one\r\nbo$2bo$3o!\r\nProse two\r\nbo$2bo$3o!\r\nProse three, and no board\r\n");
    form.ScrollBox1->setFocus();
    auto press = [&](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        return Focused(form);
    };
    // A board of 0 x 0 pixels is passed over; past either end the document has the keys again.
    for (const char* expected : {"memo 1", "board 1", "memo 2", "board 2", "memo 3", "the box"})
        EXPECT_EQ(press(Qt::NoModifier), expected);
    for (const char* expected : {"memo 3", "board 2", "memo 2", "board 1", "memo 1", "the box"})
        EXPECT_EQ(press(Qt::ShiftModifier), expected);
}

TEST(BoardDiscovery, TabStartsInTheViewAndBringsWhatItReachesIntoView)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat("A paragraph over a glider.\r\nbo$2bo$3o!\r\n", 300));
    form.ScrollBox1->ScrollTo(Document.Chunk(100).Prose.Top);
    form.ScrollBox1->setFocus();
    QTest::keyClick(form.ScrollBox1, Qt::Key_Tab);
    EXPECT_EQ(Focused(form), "memo 100");
    for (int i = 0; i < 2 * 150; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Focused(form), "memo 250");
    const auto [first, last] = ChunksInView(*form.ScrollBox1);
    EXPECT_LE(first, 250);
    EXPECT_GE(last, 250);
}

TEST(BoardDiscovery, SaveBoardAsRleIsReadBackTheSameAndPngIsTheBoardAsShown)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kNamedGlider);
    TLivingBoard& board = BoardOf(1);
    board.Advance(4);
    const std::string saved = board.Rle();
    std::vector<life::Cell> cells;
    board.ForEachCell({-100, -100, 200, 200}, [&](std::int32_t x, std::int32_t y) { cells.push_back({x, y}); });

    const std::string rle = fixture.Temp() / "glider.rle";
    const std::string png = fixture.Temp() / "glider.PNG";
    board.Save(rle);
    board.Save(png);
    const QImage shown = BoardViews[1]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32), shown);

    // The saved file opened as a collection: the notes head the prose, the board holds the
    // generation saved, and it runs under the rule saved.
    fixture.OpenPath(rle);
    ASSERT_EQ(ChunkCount, 1);
    const TChunkRecord& record = Document.Chunk(1);
    EXPECT_EQ(record.ProseText, "#N Glider\n#C The smallest spaceship.\n#C Found by Richard Guy in 1970.\n"
                                "x = 3, y = 3, rule = B36/S23");
    EXPECT_EQ(Shape(record.Pattern.CellsWithin(100, 100)), Shape(cells));
    EXPECT_EQ(BoardOf(1).Rule().Text, "B36/S23");
    EXPECT_EQ(BoardOf(1).Rle(), saved);
    EXPECT_EQ(BoardOf(1).Notes().Name, "Glider");

    // Through the menu and its dialog, for the board with the focus; no name needs its suffix.
    BoardViews[1]->setFocus();
    const std::string chosen = fixture.Temp() / "chosen";
    FormFixture::AnswerWith(chosen);
    form.saveBoard1->trigger();
    FormFixture::Settle();
    EXPECT_EQ(ReadBytes(chosen + ".rle"), BoardOf(1).RleWithNotes());
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join("\n").toStdString();
}

TEST(BoardDiscovery, CopyAsRleKeepsTheNotes)
{
    FormFixture fixture;
    fixture.Open(kNamedGlider);
    BoardOf(1).CopyAsRle();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("#N Glider\n#C The smallest spaceship.\n#C Found by Richard Guy in 1970.\nx = 3, y = 3, rule = B36/S23\n"))
        << copied.toStdString();
}

TEST(BoardDiscovery, SavingWithNoBoardInViewSaysSo)
{
    FormFixture fixture;
    fixture.Open("Prose alone.\r\n");
    fixture.Form().saveBoard1->trigger();
    EXPECT_EQ(FormFixture::Messages(), QStringList{"There is no board in view to save."});
}
