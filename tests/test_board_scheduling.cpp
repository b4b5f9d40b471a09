// Many boards running at once in a shown window: they share one pool of threads, so the thread
// count stays near the number of cores however many run, and the board in view is stepped
// before those out of view, which still advance with what is left.

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "support/FormFixture.h"
#include "support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kBoards = 100;

// kBoards Gosper guns, each but the first below enough prose that only the first board is in view, all
// running as fast as they go.
void RunGuns(FormFixture& fixture)
{
    std::string collection;
    for (int n = 0; n < kBoards; ++n) {
        for (int line = 0; line < (n == 0 ? 1 : 60); ++line)
            collection += "Prose above a gun.\r\n";
        collection += "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$"
                      "12b2o!\r\n";
    }
    fixture.Open(collection);
    ASSERT_EQ(ChunkCount, kBoards);
    for (int n = 1; n <= kBoards; ++n) {
        BoardOf(n).SetSpeed(0);
        BoardOf(n).Run();
    }
}

TEST(BoardScheduling, AHundredRunningBoardsKeepToTheCoresAndFourThreads)
{
    FormFixture fixture;
    RunGuns(fixture);
    const int limit = static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 4;
    int most = 0;
    for (int sample = 0; sample < 50; ++sample) {
        QTest::qWait(20);
        most = std::max(most, ThreadCount());
    }
    EXPECT_LE(most, limit);
    EXPECT_GT(BoardOf(1).Generation(), 0u);
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
}

// How often each board shows a new generation, watched every 2 ms for `milliseconds`: the
// step of a board running as fast as it goes ends in a new generation shown.
std::vector<int> NewGenerations(int milliseconds)
{
    std::vector<int> shown(kBoards + 1, 0);
    std::vector<std::uint64_t> last(kBoards + 1, 0);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (int n = 1; n <= kBoards; ++n)
            if (BoardOf(n).Generation() != last[static_cast<std::size_t>(n)]) {
                last[static_cast<std::size_t>(n)] = BoardOf(n).Generation();
                ++shown[static_cast<std::size_t>(n)];
            }
    });
    watch.start(2);
    QTest::qWait(milliseconds);
    return shown;
}

TEST(BoardScheduling, TheBoardInViewGoesFirstAndTheOthersStillAdvance)
{
    FormFixture fixture;
    RunGuns(fixture);
    const std::vector<int> shown = NewGenerations(1000);
    const int mostOutOfView = *std::max_element(shown.begin() + 2, shown.end());
    // Taking turns on the threads would have every board show about as many.
    EXPECT_GT(shown[1], 4 * mostOutOfView) << "the board in view showed " << shown[1] << " new generations";
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            for (int n = 2; n <= kBoards; ++n)
                if (BoardOf(n).Generation() == 0)
                    return false;
            return true;
        },
        60000))
        << "a board out of view never advanced";
}

} // namespace
