// The prose box: the lines it loads, the display lines it counts, what it draws, and the editor
// it becomes when clicked.

#include "platform/EInOutError.h"
#include "platform/Memo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace {

// A shown box 541 pixels wide in the window's font, loaded from a real file.
struct ShownMemo {
    TempFolder temp;
    QWidget window;
    TMemo* memo;

    explicit ShownMemo(std::string_view bytes)
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(11);
        window.setFont(font);
        window.resize(600, 400);
        memo = new TMemo(&window);
        memo->resize(541, 100);
        memo->LoadFromFile(temp.Write("1.txt", bytes));
        window.show();
    }
};

std::string LongLine()
{
    std::string line;
    while (line.size() < 400)
        line += "wrapping ";
    return line + "end";
}

} // namespace

TEST(Memo, LoadsTheLinesOfAFileAsWindows1251Text)
{
    ShownMemo shown("\xcf\xf0\xe8\xe2\xb3\xf2, \xf1\xe2\xb3\xf2\xe5!\r\n\r\n   indented\ttab \r\nlast");
    EXPECT_EQ(shown.memo->Text(), QString::fromUtf8("Привіт, світе!\nindented\ttab \nlast"));
    EXPECT_EQ(shown.memo->LineCount(), 3);
}

TEST(Memo, AFileThatCannotBeReadRaisesTheInputOutputError)
{
    TempFolder temp;
    TMemo memo;
    EXPECT_THROW(memo.LoadFromFile(temp / "missing.txt"), EInOutError);
}

TEST(Memo, AnEmptyFileHasNoLines)
{
    ShownMemo shown("");
    EXPECT_EQ(shown.memo->LineCount(), 0);
    EXPECT_EQ(shown.memo->Text(), "");
}

TEST(Memo, CountsTheDisplayLinesAQtEditorLaysOutAtTheSameWidth)
{
    ShownMemo shown("Short.\r\n" + LongLine() + "\r\n");
    TMemo& memo = *shown.memo;
    const int counted = memo.LineCount();
    EXPECT_GE(counted, 1 + 4);   // 400 characters of an 11-pixel font fill several lines

    // The editor the box becomes lays the text out at the width the count used.
    QTest::mouseClick(&memo, Qt::LeftButton, {}, QPoint(20, 5));
    ASSERT_NE(memo.Editor(), nullptr);
    QCoreApplication::processEvents();
    int laidOut = 0;
    QTextDocument& document = *memo.Editor()->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block);
        laidOut += block.layout()->lineCount();
    }
    EXPECT_EQ(laidOut, counted);

    // A narrower box wraps onto more lines.
    memo.resize(200, memo.height());
    EXPECT_GT(memo.LineCount(), counted);
}

TEST(Memo, CountsALineThatEndsAtTheEdgeAsTheEditorWrapsIt)
{
    // A line whose advance is just short of the text area or just past it: Qt wraps it where
    // its last glyph, a 't' that overhangs its advance, would cross the edge.
    const std::string line = "A glider moves one cell down and one cell to the right";
    const qreal advance = [&] {
        ShownMemo probe(line);
        return QFontMetricsF(probe.memo->font()).horizontalAdvance(QString::fromStdString(line));
    }();
    // The text area is the width less a one-pixel border and a one-pixel margin on each side.
    const int fitting = static_cast<int>(std::ceil(advance)) + 4;
    for (int width = fitting - 3; width <= fitting + 3; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        ShownMemo shown(line);
        TMemo& memo = *shown.memo;
        memo.resize(width, 100);
        const int counted = memo.LineCount();

        QTest::mouseClick(&memo, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_NE(memo.Editor(), nullptr);
        QCoreApplication::processEvents();
        QTextDocument& document = *memo.Editor()->document();
        document.documentLayout()->blockBoundingRect(document.begin());
        EXPECT_EQ(counted, document.begin().layout()->lineCount());
    }
}

TEST(Memo, DrawsItsTextInFourteenPixelRowsOnItsColour)
{
    ShownMemo shown("Hello, prose.\r\nA second line.\r\n");
    TMemo& memo = *shown.memo;
    memo.SetBorderStyle(bsNone);
    memo.SetColor(clCream);
    memo.resize(541, memo.LineCount() * 14);
    const QImage picture = memo.grab().toImage();
    ASSERT_EQ(picture.height(), 28);

    // Each row holds dark glyph pixels, and the right end of the box is bare.
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row);
        bool ink = false;
        for (int y = row * 14; y < row * 14 + 14 && !ink; ++y)
            for (int x = 0; x < 120 && !ink; ++x)
                ink = qGray(picture.pixel(x, y)) < 100;
        EXPECT_TRUE(ink);
    }
    EXPECT_EQ(ColorOfPixel(picture.pixel(530, 20)), clCream);
}

TEST(Memo, BecomesAnEditorWhenClickedAndSavesNothing)
{
    ShownMemo shown("Edit me.\r\n");
    TMemo& memo = *shown.memo;
    EXPECT_EQ(memo.Editor(), nullptr);

    QTest::mouseClick(&memo, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(memo.Editor(), nullptr);
    EXPECT_EQ(memo.Editor()->toPlainText(), "Edit me.");
    EXPECT_EQ(memo.Editor()->geometry(), memo.contentsRect());
    EXPECT_EQ(memo.Editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QTest::keyClick(memo.Editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo.Editor(), " Typed.");
    EXPECT_EQ(memo.Text(), "Edit me. Typed.");
    EXPECT_EQ(ReadBytes(shown.temp / "1.txt"), "Edit me.\r\n");
}
