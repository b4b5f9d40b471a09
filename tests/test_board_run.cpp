// A chunk's board run with no window at all: read from a pattern chunk file into the record's
// pattern, run, stepped, reset and copied out, as the living board and the exporter drive it.

#include "document/BoardRun.h"
#include "document/ReadRle.h"
#include "support/LifePatterns.h"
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

// Watching, the run stops at the first generation it has seen before and knows the period: a
// pulsar's 3, a still life's 1; a glider, which never comes back to the same cells, runs on.
// Leaping whole periods then gives the cells that stepping would, with the generation counted.
TEST(BoardRun, WatchFindsThePeriodAndLeapsCountWholePeriods)
{
    const TBoardRule rule = BoardRuleOf("B3/S23");
    const std::atomic<bool> going{false};
    const auto noDeadline = std::chrono::steady_clock::time_point::max();
    struct TCase {
        const char* Name;
        std::vector<life::Cell> Cells;
        std::uint64_t Period;
    };
    const TCase cases[] = {
        {"a block", Picture({"OO", "OO"}), 1},
        {"a pulsar", Picture({"..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O", "O....O.O....O",
                              "..OOO...OOO..", ".............", "..OOO...OOO..", "O....O.O....O", "O....O.O....O",
                              "O....O.O....O", ".............", "..OOO...OOO.."}),
         3},
        {"a glider", Picture({".O", "..O", "OOO"}), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBoardRun run(c.Cells, rule);
        run.Watch(true);
        const std::uint64_t done = run.StepUntil(200, noDeadline, going);
        EXPECT_EQ(run.Period(), c.Period);
        if (c.Period == 0) {
            EXPECT_EQ(done, 200u);
            continue;
        }
        EXPECT_EQ(done, c.Period);
        run.Watch(false);
        TBoardRun stepped(c.Cells, rule);
        stepped.Step(1000003);
        run.Leap(1000003 - run.Generation(), c.Period);
        EXPECT_EQ(run.Generation(), 1000003u);
        EXPECT_EQ(run.Rle(), stepped.Rle());
        // Counting back by whole periods leaves the cells as they are.
        run.CountBack(3 * c.Period);
        EXPECT_EQ(run.Generation(), 1000003u - 3 * c.Period);
        EXPECT_EQ(run.Rle(), stepped.Rle());
    }
}

// Counting and visiting the cells of an area reads only where the pattern is, however large the
// area, and in the order of the rows.
TEST(BoardRun, CountsAndVisitsTheCellsOfAnyArea)
{
    TBoardRun run(Picture({"O.O", "...", ".O."}, 100, -50), BoardRuleOf("B3/S23"));
    EXPECT_EQ(run.CountCells({-2000000000, -2000000000, 4000000000LL, 4000000000LL}), 3u);
    EXPECT_EQ(run.CountCells({101, -50, 5, 5}), 2u);
    std::vector<life::Cell> visited;
    run.ForEachCell({0, -100, 1000, 1000}, [&](std::int32_t x, std::int32_t y) { visited.push_back({x, y}); });
    EXPECT_EQ(visited, (std::vector<life::Cell>{{100, -50}, {102, -50}, {101, -48}}));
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

namespace {

// On a bounded grid the pattern stands where Golly places a pattern of its size: a pattern as
// large as its torus keeps every cell, and a glider flies round and comes home, all in the
// board's own coordinates.
TEST(BoardRun, BoundedGridsHoldThePatternWhereGollyPlacesIt)
{
    std::vector<life::Cell> stripes;
    for (int y = 1; y <= 8; y += 2)
        for (int x = 1; x <= 8; ++x)
            stripes.push_back({x, y});
    const TBoardRule torus = BoardRuleOf("B3/S23:T8,8");
    ASSERT_TRUE(torus.Rule.has_value());
    TBoardRun full(stripes, torus);
    EXPECT_EQ(full.Population(), stripes.size());
    EXPECT_EQ(full.BoundingBox(), (life::Rect{1, 1, 8, 7}));

    const std::vector<life::Cell> glider{{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    TBoardRun run(glider, torus);
    const life::CellRows start = run.Cells({0, 0, 10, 10});
    run.Step(32);
    EXPECT_EQ(run.Population(), 5u);
    EXPECT_EQ(run.Cells({0, 0, 10, 10}).Bits, start.Bits);
}

} // namespace
