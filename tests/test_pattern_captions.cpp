// View, Pattern Captions: off at start; on, a line under every board says what its pattern is,
// the stack makes room for it and keeps the reader's place through the zoom, the reflow and Go to
// Board; off again, the stack stands exactly as before. The viewer keeps the choice in its settings.

#include "app/boards/BoardIdentifier.h"
#include "app/Globals.h"
#include "app/window/StackMeasures.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Graphics.h"
#include "support/FormFixture.h"
#include "support/OwnSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTest>

#include <vector>

namespace {

// A named glider, a blinker, pattern lines that make no board, a board whose rule cannot run
// here, and prose alone.
const char* const kKinds = "#N Glider\r\nx = 3, y = 3\r\nbo$2bo$3o!\r\nA blinker\r\nbo$bo$bo!\r\nCapitals:\r\nOOO\r\n"
                           "Wires\r\nx = 3, y = 2, rule = WireWorld\r\nbo$3o!\r\nThe end\r\n";

struct TStackPlaces {
    std::vector<TPlace> Prose, Board;
    std::int64_t ContentHeight = 0;
    bool operator==(const TStackPlaces&) const = default;
};

TStackPlaces PlacesOf(const TForm1& form)
{
    TStackPlaces places;
    for (int n = 1; n <= Document.Made(); ++n) {
        places.Prose.push_back(Document.Chunk(n).Prose);
        places.Board.push_back(Document.Chunk(n).Board);
    }
    places.ContentHeight = form.ScrollBox1->ContentHeight();
    return places;
}

// Every chunk's prose box starts where the chunk before it ends: its board, the board's caption
// line when it has a board, any text box of its pattern lines, and the gap.
void ExpectCaptionedStack()
{
    for (int n = 1; n < Document.Made(); ++n) {
        SCOPED_TRACE(n);
        const TChunkRecord& record = Document.Chunk(n);
        EXPECT_EQ(record.Captioned, record.HasBoard() && record.Board.Width > 0);
        EXPECT_EQ(Document.Chunk(n + 1).Prose.Top, record.Board.Bottom() + (record.Captioned ? kCaptionHeight : 0)
                                                       + (record.PatternText ? record.PatternText->Height : 0)
                                                       + kBoardGap);
    }
}

// Whether the rows of chunk `number`'s caption line show anything but the scroll box's colour.
bool CaptionPainted(TForm1& form, int number)
{
    FormFixture::Settle();
    const TPlace& board = Document.Chunk(number).Board;
    const QImage rows = form.ScrollBox1->Client()
                            ->grab(QRect(0, static_cast<int>(board.Bottom()), form.ScrollBox1->ContentWidth(), kCaptionHeight))
                            .toImage();
    for (int y = 0; y < rows.height(); ++y)
        for (int x = 0; x < rows.width(); ++x)
            if (ColorOfPixel(rows.pixel(x, y)) != clCream)
                return true;
    return false;
}

TEST(PatternCaptions, OffAtStartAndOnMakeRoomUnderEveryBoardOnly)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    ASSERT_TRUE(form.patternCaptions1->isCheckable());
    EXPECT_FALSE(form.patternCaptions1->isChecked());
    EXPECT_TRUE(form.View1->actions().contains(form.patternCaptions1));
    fixture.Open(kKinds);
    ASSERT_EQ(Document.Made(), 5);
    FormFixture::Settle();
    const TStackPlaces before = PlacesOf(form);
    EXPECT_FALSE(CaptionPainted(form, 1));

    form.patternCaptions1->trigger();
    FormFixture::Settle();
    EXPECT_TRUE(form.PatternCaptions());
    ExpectCaptionedStack();
    // Chunks 1, 2 and 4 have boards; the text box of chunk 3's pattern lines gets no caption.
    const int captionsAbove[] = {0, 1, 2, 2, 3};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Document.Chunk(n).Prose.Top, before.Prose[n - 1].Top + captionsAbove[n - 1] * kCaptionHeight) << n;
    EXPECT_FALSE(Document.Chunk(3).Captioned);
    EXPECT_FALSE(Document.Chunk(5).Captioned);

    form.patternCaptions1->trigger();
    FormFixture::Settle();
    EXPECT_EQ(PlacesOf(form), before);
    EXPECT_FALSE(CaptionPainted(form, 1));
}

TEST(PatternCaptions, SayWhatEachBoardIsOnceItIsKnown)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kKinds);
    // Shown, the captions have the boards identified: until an answer comes, they say so.
    form.patternCaptions1->trigger();
    ASSERT_TRUE(form.Identifier().Running());
    EXPECT_EQ(form.CaptionOf(1), QStringLiteral("Glider \u2014 Identifying\u2026"));
    EXPECT_EQ(form.CaptionOf(2), QStringLiteral("Identifying\u2026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Identifier().Finished(); }, 20000));

    const struct {
        int chunk;
        QString caption;
    } cases[] = {
        {1, QStringLiteral("Glider \u2014 Spaceship, c/4 diagonal, period 4")},
        {2, QStringLiteral("Oscillator, period 2")},
        // Pattern lines shown as text have no board to caption.
        {3, QString()},
        // A rule that cannot run here is not identified: its board's line stays empty.
        {4, QString()},
        {5, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form.CaptionOf(c.chunk).toStdString(), c.caption.toStdString()) << c.chunk;
    EXPECT_TRUE(CaptionPainted(form, 1));
    EXPECT_TRUE(CaptionPainted(form, 2));
    EXPECT_FALSE(CaptionPainted(form, 4));
}

// The last board's caption is part of the content, so that the view can scroll down to it.
TEST(PatternCaptions, TheContentReachesTheLastCaption)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    form.SetPatternCaptions(true);
    fixture.Open(Repeat("A glider\r\nbo$2bo$3o!\r\n", 60));
    FormFixture::Settle();
    ExpectCaptionedStack();
    EXPECT_EQ(form.ScrollBox1->ContentHeight(), Document.Chunk(60).Board.Bottom() + kCaptionHeight);
    form.ScrollBox1->ScrollTo(form.ScrollBox1->ContentHeight());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Identifier().Finished(); }, 20000));
    EXPECT_TRUE(CaptionPainted(form, 60));
}

TEST(PatternCaptions, TheZoomTheReflowAndGoToBoardKeepTheirPlaces)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat("A glider\r\nbo$2bo$3o!\r\n", 200));
    // With chunk 120's board at the top of the view, the captions come and the board stays there.
    form.ScrollBox1->ScrollTo(Document.Chunk(120).Board.Top);
    form.patternCaptions1->trigger();
    FormFixture::Settle();
    ExpectCaptionedStack();
    EXPECT_EQ(ChunksInView(*form.ScrollBox1).first, 120);
    EXPECT_EQ(form.ScrollBox1->Position(), Document.Chunk(120).Board.Top);

    form.zoomIn1->trigger();
    FormFixture::Settle();
    ExpectCaptionedStack();
    EXPECT_EQ(form.ScrollBox1->Position(), Document.Chunk(120).Board.Top);

    form.resize(form.width() + 120, form.height());
    form.Reflow();
    form.FinishReflow();
    FormFixture::Settle();
    ExpectCaptionedStack();
    EXPECT_EQ(form.ScrollBox1->Position(), Document.Chunk(120).Board.Top);

    ASSERT_TRUE(form.GoToBoard(QStringLiteral("150")));
    EXPECT_EQ(form.ScrollBox1->Position(), Document.Chunk(150).Board.Top);
    EXPECT_EQ(ChunksInView(*form.ScrollBox1).first, 150);
}

// The viewer keeps the choice in Gridscribe's settings; a window that is not told to (a test, the
// exporter) starts without captions whatever they hold.
TEST(PatternCaptions, TheViewerKeepsTheChoiceInItsSettings)
{
    const TOwnSettings settings;
    {
        FormFixture fixture;
        fixture.Form().SetKeepPatternCaptions(true);
        EXPECT_FALSE(fixture.Form().patternCaptions1->isChecked());
        fixture.Form().patternCaptions1->trigger();
    }
    EXPECT_TRUE(QSettings(QStringLiteral("Gridscribe"), QStringLiteral("Gridscribe")).value("PatternCaptions").toBool());
    {
        FormFixture fixture;
        EXPECT_FALSE(fixture.Form().PatternCaptions());
        fixture.Form().SetKeepPatternCaptions(true);
        EXPECT_TRUE(fixture.Form().PatternCaptions());
        EXPECT_TRUE(fixture.Form().patternCaptions1->isChecked());
        fixture.Form().patternCaptions1->trigger();
    }
    EXPECT_FALSE(QSettings(QStringLiteral("Gridscribe"), QStringLiteral("Gridscribe")).value("PatternCaptions").toBool());
}

} // namespace
