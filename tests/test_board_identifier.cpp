// Boards identified in the background after an Open: every board's record gets its answer, the
// tooltip and the Identify command say what the pattern is, and Close drops what is under way.

#include "app/boards/BoardIdentifier.h"
#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QTest>


namespace {

const char* const kKinds = "A glider\r\nbo$2bo$3o!\r\nA blinker\r\nbo$bo$bo!\r\nThe diehard\r\n6bob$2o6b$bo3b3o!\r\n"
                           "Wires\r\nx = 3, y = 2, rule = WireWorld\r\nbo$3o!\r\n";

TEST(BoardIdentifier, IdentifiesEveryBoardAfterTheOpen)
{
    FormFixture fixture;
    fixture.Form().IdentifyInBackground = true;
    fixture.Open(kKinds);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.Form().Identifier().Finished(); }, 20000));
    ASSERT_EQ(Document.Made(), 4);
    ASSERT_TRUE(Document.Chunk(1).Identity);
    EXPECT_EQ(life::Describe(*Document.Chunk(1).Identity), "Spaceship, c/4 diagonal, period 4");
    EXPECT_EQ(life::Describe(*Document.Chunk(2).Identity), "Oscillator, period 2");
    EXPECT_EQ(life::Describe(*Document.Chunk(3).Identity), "Dies at generation 130");
    // A rule that cannot run here is not identified.
    EXPECT_FALSE(Document.Chunk(4).Identity);

    // The Identify key gives the full account, the rule it ran under included.
    FormFixture::Messages().clear();
    BoardViews[2]->setFocus();
    QTest::keyClick(BoardViews[2], Qt::Key_I);
    ASSERT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_TRUE(FormFixture::Messages().front().startsWith("Oscillator, period 2\n")) << FormFixture::Messages().front().toStdString();
    EXPECT_TRUE(FormFixture::Messages().front().contains("Rule: B3/S23"));
    BoardOf(4).Identify();
    EXPECT_TRUE(FormFixture::Messages().back().contains("WireWorld")) << FormFixture::Messages().back().toStdString();
}

// Without the background, the Identify command finds the answer itself.
TEST(BoardIdentifier, IdentifyWithoutTheBackgroundFindsItAtOnce)
{
    FormFixture fixture;
    fixture.Open(kKinds);
    EXPECT_FALSE(Document.Chunk(3).Identity);
    BoardOf(3).Identify();
    ASSERT_FALSE(FormFixture::Messages().isEmpty());
    EXPECT_TRUE(FormFixture::Messages().back().startsWith("Dies at generation 130"));
}

// The boards in view go first, and no further board is handed out while the reader scrolls; once
// the view rests, the rest follow.
TEST(BoardIdentifier, TheViewGoesFirstAndScrollingPausesTheRest)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat("A glider\r\nbo$2bo$3o!\r\n", 300));
    form.ScrollBox1->ScrollTo(Document.Chunk(250).Prose.Top);
    TBoardIdentifier& identifier = form.Identifier();
    auto tried = [&] {
        int count = 0;
        for (int n = 1; n <= Document.Made(); ++n)
            count += identifier.Tried(n) ? 1 : 0;
        return count;
    };
    identifier.Start();
    identifier.ViewMoved();
    EXPECT_TRUE(identifier.Tried(250));
    EXPECT_FALSE(identifier.Tried(1));
    // The reader goes on scrolling a while after the first answer came: nothing else is tried.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Document.Chunk(250).Identity.has_value(); }, 20000));
    for (int turn = 0; turn < 5; ++turn) {
        identifier.ViewMoved();
        QTest::qWait(TBoardIdentifier::kScrollPauseMilliseconds / 3);
    }
    EXPECT_EQ(tried(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return identifier.Finished(); }, 20000));
    EXPECT_TRUE(Document.Chunk(1).Identity);
}

// Close while boards are being identified: nothing comes back into the next document, and the
// scratch folder is empty.
TEST(BoardIdentifier, CloseWhileIdentifyingLeavesNothingBehind)
{
    FormFixture fixture;
    fixture.Form().IdentifyInBackground = true;
    std::string collection;
    for (int n = 0; n < 200; ++n)
        collection += "An R-pentomino\r\nb2o$2ob$bo!\r\n";
    fixture.Open(collection);
    QTest::qWait(20);
    fixture.Form().close1Click(nullptr);
    EXPECT_EQ(Document.Made(), 0);
    fixture.Open(kKinds);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.Form().Identifier().Finished(); }, 20000));
    EXPECT_EQ(Document.Made(), 4);
    EXPECT_EQ(life::Describe(*Document.Chunk(2).Identity), "Oscillator, period 2");
    fixture.Form().close1Click(nullptr);
    FormFixture::Settle();
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
}

} // namespace
