// The prose box: the lines it loads, the display lines it counts, what it draws, and the editor
// it becomes when clicked.

#include "platform/EInOutError.h"
#include "platform/Memo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include "platform/ProseWrap.h"
#include "platform/Windows1251.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The display lines a QPlainTextEdit set up as the box's editor lays the text out in, at the
// width of the box's text area.
int EditorLineCount(QWidget& window, const QString& text, int width)
{
    QPlainTextEdit editor(&window);
    editor.setFrameStyle(QFrame::NoFrame);
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.document()->setDocumentMargin(1);
    editor.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor.setPlainText(text);
    editor.resize(width, 100);
    editor.show();
    QCoreApplication::processEvents();
    int lines = 0;
    QTextDocument& document = *editor.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block);
        lines += block.layout()->lineCount();
    }
    return lines;
}

// Cyrillic and Latin words with punctuation, digits and kerning pairs, as Windows-1251 bytes.
std::string Words(std::size_t count, unsigned seed)
{
    static const char* const kWords[] = {"AV", "To", "Ty", "glider", "\xabmoves\xbb", "(one)", "cell,", "1234",
                                         "\xcf\xf0\xe8\xe2\xb3\xf2", "\xf1\xe2\xb3\xf2\xe5!", "\x97", "\xe2\xed\xe8\xe7."};
    std::mt19937 random(seed);
    std::string line;
    for (std::size_t i = 0; i < count; ++i)
        line += std::string(i ? " " : "") + kWords[random() % std::size(kWords)];
    return line;
}

// Ordinary and awkward prose lines, each a case of its own.
const std::pair<const char*, std::string> kAwkwardLines[] = {
    {"Short", "Hello, prose."},
    {"Paragraph", Words(120, 1)},
    {"ParagraphJustOver2048Characters", Words(400, 2)},
    {"MixedParagraphOver65536Characters", Words(13000, 3)},
    {"LatinParagraphOf100000Characters", Repeat("AVAWAY To Ty Wa yo LT glider moves ", 2900)},
    {"NoBreakOf3000", std::string(3000, 'x')},
    {"NoBreakOver4096WithKerningPairs", Repeat("AVAWATAYToTyVA", 700)},
    {"CyrillicNoBreak", Repeat("\xcf\xf0\xe8\xc2\xb3\xf2", 1500)},
    {"NoBreakSpaces", Repeat("word\xa0", 1200)},
    {"Hyphens", Repeat("cell-", 1200)},
    {"Tabs", Repeat("a\tb\tcc\t", 300)},
    {"ControlBytes", Repeat("ctrl\x01\x02\x7f bytes ", 200)},
    {"OpeningBracketsAndSpaces", Repeat("( ", 2000)},
    {"TrailingSpaces", "trailing" + std::string(700, ' ')},
    {"TrailingSpacesPast4096", "padded" + std::string(5000, ' ')},
    {"DigitsBeforeCyrillicAtRowStarts", Repeat("1234 \xcf\xf0\xe8\xe2\xb3\xf2 AV ", 700)},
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

TEST(Memo, ShowsTheTextCursorOnceTheMouseComesOverIt)
{
    ShownMemo shown("Point at me.\r\n");
    TMemo& memo = *shown.memo;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), memo.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&memo, &enter);
    EXPECT_EQ(memo.cursor().shape(), Qt::IBeamCursor);
}

// The colours of the pixels in the middle of the first display line, left to right.
std::vector<QColor> FirstRowColours(TMemo& memo)
{
    const QImage picture = memo.grab().toImage();
    std::vector<QColor> colours;
    for (int x = 0; x < picture.width(); ++x)
        colours.push_back(picture.pixelColor(x, 2));
    return colours;
}

TEST(Memo, MarksMatchesAsDrawnAndInItsEditorWithoutChangingTheText)
{
    ShownMemo shown("A gun, a GUN\r\nand a gun.\r\n");
    TMemo& memo = *shown.memo;
    const QColor yellow(255, 255, 0);
    const QColor orange(255, 150, 50);
    auto count = [](const std::vector<QColor>& colours, const QColor& colour) {
        return std::count(colours.begin(), colours.end(), colour);
    };
    EXPECT_EQ(count(FirstRowColours(memo), yellow), 0);
    memo.SetHighlight(std::make_shared<const TTextMatch>(QStringLiteral("gun"), false), 9);
    // Drawn: the first match in yellow, the current one (the second) in orange, left of it.
    const std::vector<QColor> marked = FirstRowColours(memo);
    const auto firstYellow = std::find(marked.begin(), marked.end(), yellow);
    const auto firstOrange = std::find(marked.begin(), marked.end(), orange);
    ASSERT_NE(firstYellow, marked.end());
    ASSERT_NE(firstOrange, marked.end());
    EXPECT_LT(firstYellow, firstOrange);
    // Where a position lies: in the first display row up to the line's end, in the next one
    // from the second line on.
    const TPlace first = memo.RowPlace(0);
    EXPECT_GT(first.Height, 0);
    EXPECT_EQ(memo.RowPlace(12).Top, first.Top);
    EXPECT_EQ(memo.RowPlace(13).Top, first.Top + first.Height);

    // An editor marks the same three matches, until its text is changed.
    QTest::mouseClick(&memo, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(memo.Editor(), nullptr);
    const QList<QTextEdit::ExtraSelection> marks = memo.Editor()->extraSelections();
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(marks[1].cursor.selectionStart(), 9);
    EXPECT_EQ(marks[1].format.background().color(), orange);
    EXPECT_EQ(memo.Text(), "A gun, a GUN\nand a gun.");
    QTest::keyClicks(memo.Editor(), "x");
    EXPECT_TRUE(memo.Editor()->extraSelections().isEmpty());
    memo.SetHighlight(nullptr);
    EXPECT_EQ(count(FirstRowColours(memo), yellow), 0);
}

void ExpectTheEditorsLineCount(const std::string& name, const std::string& line, int width)
{
    SCOPED_TRACE(name + " at width " + std::to_string(width));
    ShownMemo shown(line + "\r\n");
    shown.memo->resize(width, 100);
    EXPECT_EQ(shown.memo->LineCount(), EditorLineCount(shown.window, shown.memo->Text(), shown.memo->contentsRect().width()));
}

TEST(Memo, CountsTheDisplayLinesAQtEditorLaysOutForOrdinaryAndAwkwardLines)
{
    for (const auto& [name, line] : kAwkwardLines)
        for (const int width : {541, 203})
            ExpectTheEditorsLineCount(name, line, width);
}

// The box without border on cream, as tall as its display lines, and the picture that drawing
// every one of its lines laid out whole by Qt, one below the other, gives.
QImage ShowAndDrawWholeLines(TMemo& memo, int width)
{
    memo.SetBorderStyle(bsNone);
    memo.SetColor(clCream);
    memo.resize(width, memo.height());
    memo.resize(width, memo.LineCount() * 14);
    QImage expected(memo.size(), QImage::Format_RGB32);
    expected.fill(QColor::fromRgb(PixelOf(clCream)));
    QPainter painter(&expected);
    painter.setPen(Qt::black);
    qreal top = 1;
    for (const QString& line : memo.Text().split('\n')) {
        const auto layout = WrappedLine(line, memo.font(), memo.width() - 2);
        layout->draw(&painter, QPointF(1, top));
        top += layout->boundingRect().height();
    }
    return expected;
}

// What the box draws, also of a part of it, is what laying out every line whole draws.
TEST(Memo, DrawsWhatLayingOutEveryLineWholeDraws)
{
    std::string bytes;
    for (const auto& [name, line] : kAwkwardLines)
        bytes += line + "\r\n";
    ShownMemo shown(bytes);
    TMemo& memo = *shown.memo;
    const QImage expected = ShowAndDrawWholeLines(memo, 541);
    // In bands that start anywhere, so that every band's paint begins inside some line.
    std::vector<QRect> parts = {QRect(100, memo.height() / 2 + 7, 200, 33)};
    for (int top = 0; top < memo.height(); top += 997)
        parts.emplace_back(0, top, 541, 997);
    for (const QRect& part : parts) {
        SCOPED_TRACE(QString("part at %1, %2").arg(part.x()).arg(part.y()).toStdString());
        const QRect inside = part & memo.rect();
        EXPECT_EQ(memo.grab(inside).toImage().convertToFormat(QImage::Format_RGB32), expected.copy(inside));
    }
}

// Boxes so narrow that a display line holds a glyph or two, whose fit hangs on its kerning with
// the next: wherever a piece of a long line ends, the display line of its last glyph is laid
// out again with what follows.
TEST(Memo, ANarrowBoxWrapsKernedPairsAsTheWholeLine)
{
    for (int width = 14; width <= 20; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        ShownMemo shown(Repeat("aTaVaWaYoTe", 300) + "\r\n");
        const QImage expected = ShowAndDrawWholeLines(*shown.memo, width);
        EXPECT_EQ(shown.memo->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }
}

// A dark desktop theme leaves the prose black on its cream, in the box and in its editor.
TEST(Memo, ProseIsBlackOnItsColourUnderADarkTheme)
{
    ShownMemo shown("Dark theme prose.\r\n");
    QPalette dark;
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        dark.setColor(role, Qt::white);
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        dark.setColor(role, QColor(30, 30, 30));
    shown.window.setPalette(dark);
    TMemo& memo = *shown.memo;
    memo.SetBorderStyle(bsNone);
    memo.SetColor(clCream);
    memo.resize(541, 14);
    auto darkest = [&] {
        const QImage picture = memo.grab().toImage();
        int least = 255;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < 150; ++x)
                least = std::min(least, qGray(picture.pixel(x, y)));
        return least;
    };
    EXPECT_LT(darkest(), 60);
    QTest::mouseClick(&memo, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(memo.Editor(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_LT(darkest(), 60);
    EXPECT_EQ(ColorOfPixel(memo.grab().toImage().pixel(530, 7)), clCream);
}

// Through the window, as a user's mouse reaches the box: the first press and drag select in
// the editor they make, the first right-click opens its menu, and Tab moves the focus on.
TEST(Memo, TheFirstPressDragAndRightClickActAsInAnyEditor)
{
    ShownMemo shown("Select these words by dragging across them.\r\n");
    TMemo& memo = *shown.memo;
    QWindow* window = shown.window.windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint from = memo.mapTo(&shown.window, QPoint(4, 6));
    const QPoint to = memo.mapTo(&shown.window, QPoint(120, 6));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    ASSERT_NE(memo.Editor(), nullptr);
    const QString selected = memo.Editor()->textCursor().selectedText();
    EXPECT_GT(selected.size(), 5);
    EXPECT_TRUE(memo.Text().startsWith(selected)) << selected.toStdString();

    ShownMemo second("Right-click me.\r\n");
    QMenu* menu = nullptr;
    QTimer::singleShot(300, [&menu] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu)
            menu->close();
    });
    const QPoint at = second.memo->mapTo(&second.window, QPoint(10, 6));
    QTest::mouseClick(second.window.windowHandle(), Qt::RightButton, {}, at);
    QTest::qWait(500);
    EXPECT_NE(second.memo->Editor(), nullptr);
    EXPECT_NE(menu, nullptr);
}

TEST(Memo, TabMovesTheFocusOnInsteadOfTypingATab)
{
    ShownMemo shown("First box.\r\n");
    auto* next = new TMemo(&shown.window);
    next->setGeometry(0, 150, 541, 28);
    next->LoadFromFile(shown.temp.Write("2.txt", "Second box.\r\n"));
    next->show();
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    QTest::mouseClick(shown.memo, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(shown.memo->Editor(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(shown.memo->Text(), "First box.");
    ASSERT_NE(next->Editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), next->Editor());
}

// A box whose text is too large for an editor to stay responsive stays read-only and says so;
// its text can be selected with the mouse, copied, and selected whole.
TEST(Memo, TooLargeToEditStaysReadOnlyAndSelectable)
{
    for (const auto& [name, bytes] : {std::pair{"ManyLines", Repeat("A line of prose in a large box.\r\n", 9000)},
                                      std::pair{"OneLongLine", std::string(20'000, 'x') + "\r\n"}}) {
        SCOPED_TRACE(name);
        ShownMemo shown(bytes);
        TMemo& memo = *shown.memo;
        EXPECT_FALSE(memo.Editable());
        EXPECT_FALSE(memo.toolTip().isEmpty());
        QWindow* window = shown.window.windowHandle();
        const QPoint from = memo.mapTo(&shown.window, QPoint(2, 6));
        const QPoint to = memo.mapTo(&shown.window, QPoint(100, 6 + 14 * 2));
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        EXPECT_EQ(memo.Editor(), nullptr);
        const QString selected = memo.SelectedText();
        EXPECT_GT(selected.size(), 60);   // across two display lines
        EXPECT_TRUE(memo.Text().startsWith(selected));

        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
        QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(memo.SelectedText(), memo.Text());
    }
    ShownMemo small("Small enough.\r\n");
    EXPECT_TRUE(small.memo->Editable());
    EXPECT_TRUE(small.memo->toolTip().isEmpty());
}

// A line longer than the box shows is cut after kLongestShownLine bytes with an ellipsis; in
// UTF-8 the cut never splits a character. The lines after it are whole.
TEST(Memo, ALineTooLongToShowIsShownCutWithAMark)
{
    const std::size_t limit = TMemo::kLongestShownLine;
    {
        ShownMemo shown("start" + std::string(limit, 'x') + "\r\nnext\r\n");
        EXPECT_TRUE(shown.memo->LinesCut());
        const QString text = shown.memo->Text();
        EXPECT_EQ(text.size(), static_cast<qsizetype>(limit) + 1 + 5);
        EXPECT_TRUE(text.endsWith(QString::fromUtf8("xxx…\nnext")));
    }
    {
        TempFolder temp;
        TMemo memo;
        memo.LoadFromFile(temp.Write("1.txt", "a" + Repeat("я", limit / 2) + "\r\nlast\r\n"), TTextEncoding::Utf8);
        EXPECT_TRUE(memo.LinesCut());
        const QString text = memo.Text();
        EXPECT_EQ(text.size(), static_cast<qsizetype>(1 + (limit - 2) / 2 + 1 + 5));
        EXPECT_TRUE(text.endsWith(QString::fromUtf8("яя…\nlast")));
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    }
    ShownMemo whole(std::string(limit, 'w') + "\r\n");
    EXPECT_FALSE(whole.memo->LinesCut());
    EXPECT_EQ(whole.memo->Text().size(), static_cast<qsizetype>(limit));
}

// A sparse file whose first line runs past 2^31 bytes: the box holds only the part it shows.
TEST(Memo, ALineOf2To31BytesFromASparseFileStaysSmall)
{
    TempFolder temp;
    const std::string path = temp / "1.txt";
    const off_t hole = off_t{1} << 31;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const bool made = ::pwrite(fd, "x", 1, 0) == 1 && ::pwrite(fd, "y\r\nnext\r\n", 9, hole + 1) == 9;
        struct stat info {};
        ::fstat(fd, &info);
        ::close(fd);
        if (!made || info.st_blocks * 512 > 64 * 1024 * 1024)
            GTEST_SKIP() << "no sparse files here";
    }
    rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    TMemo memo;
    memo.LoadFromFile(path);
    rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_TRUE(memo.LinesCut());
    EXPECT_EQ(memo.Text().size(), static_cast<qsizetype>(TMemo::kLongestShownLine) + 1 + 5);
    EXPECT_TRUE(memo.Text().endsWith(QString::fromUtf8("…\nnext")));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "KiB more at the peak";
}

// Every font has its own wrapping facts, however the fonts asked for follow each other; a copy
// of a font has the facts of the font.
TEST(Memo, EveryFontHasItsOwnWrappingFacts)
{
    QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    small.setPixelSize(11);
    QFont large = small;
    large.setPixelSize(33);
    QFont bold = small;
    bold.setBold(true);
    const TProseFont& smallFacts = TProseFont::Of(small);
    const TProseFont& largeFacts = TProseFont::Of(large);
    EXPECT_GT(largeFacts.RowHeight(), smallFacts.RowHeight());
    EXPECT_NE(&TProseFont::Of(bold), &smallFacts);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(&TProseFont::Of(small), &smallFacts);
        EXPECT_EQ(&TProseFont::Of(large), &largeFacts);
        EXPECT_EQ(&TProseFont::Of(QFont(small)), &smallFacts);
    }
}

// A line is taken to fit without shaping only when its shaped advance fits: random lines of
// Windows-1251 text, many of them kerning pairs, some of the font's pairs that kerning widens
// ("-Q", "AA", ...), at widths around their advance.
TEST(Memo, ALineTakenToFitUnshapedFitsByItsShapedAdvance)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    const TProseFont& facts = TProseFont::Of(font);
    const QFontMetricsF metrics(font);
    std::mt19937 random(20261222);
    const std::string kerned = "AVWTYLPFToyw.,-'\"\xab\xbb\xc3\xd2\xd3\xf2\xe3";
    int fitting = 0;
    for (int n = 0; n < 3000; ++n) {
        std::string bytes;
        for (int length = 1 + static_cast<int>(random() % 80); length > 0; --length) {
            static const char* const widened[] = {"-Q", "Q-", "-J", "-G", "O-", "AA", "LA", "SA"};
            const unsigned kind = random() % 5;
            if (kind == 4)
                bytes += widened[random() % std::size(widened)];
            else
                bytes += kind == 0   ? kerned[random() % kerned.size()]
                         : kind == 1 ? static_cast<char>(0xC0 + random() % 64)
                         : kind == 2 ? ' '
                                     : static_cast<char>(33 + random() % 94);
        }
        const QString line = DecodeWindows1251(bytes);
        const qreal advance = metrics.horizontalAdvance(line);
        for (const qreal width : {advance - 1, advance, advance + 1.5, advance + 3, advance + 6, advance + 12, advance + 30}) {
            if (facts.SurelyFits(line, width)) {
                ++fitting;
                EXPECT_LE(advance + facts.Overhang(), width) << line.toStdString();
            }
        }
    }
    EXPECT_GT(fitting, 1000);   // the check is not vacuous
}
