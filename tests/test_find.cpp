// Find in the document and from board to board, in a shown main window with a real document:
// the find bar and its keys, the marks in the prose boxes, where the view goes, and what the bar
// says.

#include "app/find/DocumentFind.h"
#include "app/find/FindBar.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Forty chunks of one prose line over a glider. "quagga" stands only in chunk 30, once in
// Windows-1251 Cyrillic company; "glider" in every chunk.
std::string Collection()
{
    std::string text;
    for (int n = 1; n <= 40; ++n) {
        text += "Entry " + std::to_string(n) + " about a glider";
        if (n == 30)
            text += " and a quagga, \xc3\xeb\xb3\xf6\xe8\xed";   // "Гліцин"
        text += ".\r\nbo$2bo$3o!\r\n";
    }
    return text;
}

struct FindFixture : FormFixture {
    FindFixture()
    {
        Open(Collection());
        Form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
    }

    TFindBar& Bar() { return *Form().FindBar1; }
    std::int64_t ViewTop() { return Form().ScrollBox1->Position(); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &Form(), static_cast<Qt::Key>(key), modifiers);
        Settle();
    }
    // Types the text into the bar; the test keyboard has only ASCII keys, so other text is put
    // in as an input method would.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(Bar().Edit(), c.toLatin1());
            else
                Bar().Edit()->insert(c);
        }
        Settle();
    }
    void CountToTheEnd()
    {
        while (Form().Find().Counting())
            QCoreApplication::processEvents();
    }
    // Whether the area of chunk `n`'s prose box (from the box's top) is in view.
    bool InView(int n, const TPlace& area)
    {
        const std::int64_t top = Document.Chunk(n).Prose.Top + area.Top;
        return top >= ViewTop() && top + area.Height <= ViewTop() + Form().ScrollBox1->viewport()->height();
    }
};

} // namespace

TEST(FindBar, CtrlFShowsTheBarBelowTheScrollBoxWhichKeepsItsWidth)
{
    FindFixture fixture;
    TForm1& form = fixture.Form();
    const QRect box = form.ScrollBox1->geometry();
    const QPoint board = BoardViews[1]->pos();
    fixture.Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(fixture.Bar().isVisible());
    EXPECT_TRUE(fixture.Bar().Edit()->hasFocus());
    EXPECT_EQ(form.ScrollBox1->width(), box.width());
    EXPECT_EQ(form.ScrollBox1->x(), box.x());
    EXPECT_GE(fixture.Bar().y(), form.ScrollBox1->geometry().bottom());
    EXPECT_EQ(BoardViews[1]->pos(), board);
    EXPECT_EQ(form.Edit1->actions().first(), form.find1);
}

TEST(FindBar, FindsAsYouTypeScrollsToTheMatchAndMarksIt)
{
    FindFixture fixture;
    fixture.Key(Qt::Key_F, Qt::ControlModifier);
    TMemo& memo = *MemoViews[30];
    ASSERT_FALSE(fixture.InView(30, {0, 0, 1, memo.height()}));
    fixture.Type(QStringLiteral("QUAG"));
    ASSERT_TRUE(fixture.Form().Find().Current());
    EXPECT_EQ(*fixture.Form().Find().Current(), (TTextPlace{30, 30}));
    EXPECT_TRUE(fixture.InView(30, memo.RowPlace(30)));
    EXPECT_EQ(memo.CurrentHighlight(), 30);
    fixture.CountToTheEnd();
    EXPECT_EQ(fixture.Bar().Status(), "1 of 1");
    // The box draws the match in the current match's orange, and its text is as loaded.
    const QImage picture = memo.grab().toImage();
    bool orange = false;
    for (int x = 0; x < picture.width() && !orange; ++x)
        orange = picture.pixelColor(x, 7) == QColor(255, 150, 50);
    EXPECT_TRUE(orange);
    EXPECT_EQ(memo.Text(), QString::fromUtf8("Entry 30 about a glider and a quagga, Гліцин."));

    // Unicode case folding: Cyrillic in lower case finds it in upper case.
    fixture.Bar().Edit()->clear();
    fixture.Type(QString::fromUtf8("гліцин"));
    ASSERT_TRUE(fixture.Form().Find().Current());
    EXPECT_EQ(*fixture.Form().Find().Current(), (TTextPlace{30, 38}));
    // With the case kept, it is not found.
    fixture.Bar().MatchCaseBox()->setChecked(true);
    fixture.Settle();
    EXPECT_FALSE(fixture.Form().Find().Current());
    EXPECT_EQ(fixture.Bar().Status(), "not found");
    EXPECT_EQ(memo.Highlight()->Text(), QString::fromUtf8("гліцин"));
}

TEST(FindBar, EnterAndF3GoOnShiftGoesBackAndTheEndsWrapAroundSayingSo)
{
    FindFixture fixture;
    fixture.Key(Qt::Key_F, Qt::ControlModifier);
    fixture.Type(QStringLiteral("entry"));
    fixture.CountToTheEnd();
    EXPECT_EQ(fixture.Bar().Status(), "1 of 40");
    fixture.Key(Qt::Key_Return);
    EXPECT_EQ(fixture.Bar().Status(), "2 of 40");
    fixture.Key(Qt::Key_F3);
    EXPECT_EQ(fixture.Bar().Status(), "3 of 40");
    EXPECT_EQ(*fixture.Form().Find().Current(), (TTextPlace{3, 0}));
    fixture.Key(Qt::Key_Return, Qt::ShiftModifier);
    fixture.Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(fixture.Bar().Status(), "1 of 40");
    fixture.Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(*fixture.Form().Find().Current(), (TTextPlace{40, 0}));
    EXPECT_EQ(fixture.Bar().Status(), "40 of 40, from the end again");
    EXPECT_TRUE(fixture.InView(40, MemoViews[40]->RowPlace(0)));
    fixture.Key(Qt::Key_Return);
    EXPECT_EQ(fixture.Bar().Status(), "1 of 40, from the top again");
    EXPECT_EQ(fixture.ViewTop(), 0);
}

TEST(FindBar, EscapeClosesTheBarAndRemovesEveryMark)
{
    FindFixture fixture;
    fixture.Key(Qt::Key_F, Qt::ControlModifier);
    fixture.Type(QStringLiteral("glider"));
    std::vector<int> marked;
    for (int n = 1; n <= 40; ++n)
        if (MemoViews[n]->Highlight())
            marked.push_back(n);
    // Only the boxes in view are marked, the current match's box among them.
    ASSERT_FALSE(marked.empty());
    EXPECT_LT(marked.size(), 40u);
    EXPECT_EQ(MemoViews[1]->CurrentHighlight(), 16);
    fixture.Key(Qt::Key_Escape);
    EXPECT_FALSE(fixture.Bar().isVisible());
    for (int n = 1; n <= 40; ++n)
        EXPECT_FALSE(MemoViews[n]->Highlight()) << n;
    EXPECT_FALSE(fixture.Form().Find().Current());

    // Scrolled on, the search opened again starts from the view.
    fixture.Form().ScrollBox1->ScrollTo(Document.Chunk(20).Prose.Top);
    fixture.Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(fixture.Form().Find().Current());
    EXPECT_EQ(fixture.Form().Find().Current()->Chunk, 20);
}

TEST(FindBar, CloseForgetsTheSearchAndAnOpenSearchesTheNextDocument)
{
    FindFixture fixture;
    fixture.Key(Qt::Key_F, Qt::ControlModifier);
    fixture.Type(QStringLiteral("quagga"));
    fixture.Form().close1->trigger();
    fixture.Settle();
    EXPECT_FALSE(fixture.Form().Find().Current());
    EXPECT_FALSE(fixture.Form().Find().Counting());
    fixture.Open("A quagga, a zebra and a quagga.\r\n");
    fixture.CountToTheEnd();
    EXPECT_EQ(fixture.Bar().Status(), "1 of 2");
}

TEST(BoardSteps, CtrlDownAndUpBringEachBoardToTheTopOfTheViewPassingEmptyOnes)
{
    FormFixture fixture;
    // Boards of 2 x 30 cells, with a pattern no reader takes (a board of size 0) between them.
    std::string collection;
    const std::string tall = Repeat("bo$", 29) + "bo!\r\n";
    for (int n = 1; n <= 6; ++n)
        collection += "Board " + std::to_string(n) + ".\r\n" + (n == 3 ? std::string("....\r\n") : tall);
    fixture.Open(collection);
    TForm1& form = fixture.Form();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TScrollBox& box = *form.ScrollBox1;
    auto step = [&](Qt::Key key) {
        QTest::keyClick(&box, key, Qt::ControlModifier);
        fixture.Settle();
        return box.Position();
    };
    auto board = [](int n) { return Document.Chunk(n).Board.Top; };
    const std::int64_t end = box.ContentHeight() - box.viewport()->height();
    ASSERT_EQ(BoardViews.size(), 7u);
    ASSERT_EQ(BoardViews[3]->height(), 0);
    EXPECT_EQ(step(Qt::Key_Down), board(1));
    EXPECT_EQ(step(Qt::Key_Down), board(2));
    EXPECT_EQ(step(Qt::Key_Down), board(4));
    // The last two boards lie within the last page: the view goes to the end and stays there.
    ASSERT_GT(board(5), end);
    EXPECT_EQ(step(Qt::Key_Down), end);
    EXPECT_EQ(step(Qt::Key_Down), end);
    EXPECT_EQ(step(Qt::Key_Up), board(4));
    EXPECT_EQ(step(Qt::Key_Up), board(2));
    EXPECT_EQ(step(Qt::Key_Up), board(1));
    EXPECT_EQ(step(Qt::Key_Up), board(1));
}

