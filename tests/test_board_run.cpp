// A chunk's board run with no window at all: read from a pattern chunk file into the record's
// pattern, run, stepped, reset and copied out, as the living board and the exporter drive it.

#include "document/BoardRun.h"
#include "document/ReadRle.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

TPattern ReadGlider(const TempFolder& folder)
{
    const std::optional<TPattern> pattern = ReadRle(folder.Write("1.lif", "bo$2bo$3o!"));
    EXPECT_TRUE(pattern.has_value());
    return pattern.value_or(TPattern());
}

TEST(BoardRun, StepsResetsAndCopiesAGliderFromTheRecord)
{
    TempFolder folder;
    const TPattern glider = ReadGlider(folder);
    const TBoardRule rule = BoardRuleOf("B3/S23");
    TBoardRun run(glider.CellsWithin(7, 5), rule);
    EXPECT_EQ(run.Population(), 5u);
    EXPECT_EQ(run.Rle(), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");

    // Four generations move a glider one cell right and one down.
    run.Step(4);
    EXPECT_EQ(run.Generation(), 4u);
    const life::CellRows moved = run.Cells({0, 0, 7, 6});
    for (const auto& [x, y] : {std::pair{3, 2}, {4, 3}, {2, 4}, {3, 4}, {4, 4}})
        EXPECT_TRUE(moved.At(x, y)) << x << ", " << y;
    EXPECT_FALSE(moved.At(2, 1));

    const std::atomic<bool> cancel{false};
    run.StepUntil(6, std::chrono::steady_clock::time_point::max(), cancel);
    EXPECT_EQ(run.Generation(), 10u);

    run.Reset();
    EXPECT_EQ(run.Generation(), 0u);
    EXPECT_EQ(run.Rle(), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
}

// A step that is cancelled, or whose time is up, ends after the generation under way.
TEST(BoardRun, StepUntilStopsOnCancelAndAtTheDeadline)
{
    TempFolder folder;
    const TBoardRule rule = BoardRuleOf("B3/S23");
    TBoardRun run(ReadGlider(folder).CellsWithin(7, 5), rule);
    const std::atomic<bool> cancelled{true};
    run.StepUntil(100, std::chrono::steady_clock::time_point::max(), cancelled);
    EXPECT_EQ(run.Generation(), 0u);
    const std::atomic<bool> going{false};
    run.StepUntil(1000, std::chrono::steady_clock::now(), going);
    EXPECT_EQ(run.Generation(), 1u);
}

// A rule the engine cannot run is kept as the collection writes it when the pattern is copied.
TEST(BoardRun, CopyKeepsARuleThatCannotRunHere)
{
    TempFolder folder;
    const TBoardRule rule = BoardRuleOf("WireWorld");
    ASSERT_FALSE(rule.Rule.has_value());
    TBoardRun run(ReadGlider(folder).CellsWithin(7, 5), rule);
    EXPECT_EQ(run.Rle(), "x = 3, y = 3, rule = WireWorld\nbo$2bo$3o!\n");
}

} // namespace
