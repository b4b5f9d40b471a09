// A chunk's board run with no window at all: read from a pattern chunk file into the record's
// pattern, run, stepped, reset and copied out, as the living board and the exporter drive it.

#include "document/BoardCamera.h"
#include "document/BoardRun.h"
#include "document/ReadRle.h"
#include "support/LifePatterns.h"
#include "support/TempFolder.h"
#include "life/Macrocell.h"
#include "life/QuadUniverse.h"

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

namespace {

// A two-state rule runs on the engine the automatic choice picks, or on the one forced; the
// quadtree's generations and populations are exact beyond 64 bits' worth of text. The Gosper gun's
// populations are the literature's and Golly's.
TEST(BoardRun, TwoStateRulesRunOnTheChosenOrForcedEngine)
{
    const std::vector<life::Cell> gun = GosperGun();
    const struct {
        const char* name;
        const char* rule;
        std::optional<life::Engine> forced;
        std::uint64_t generations;
        TBoardEngine engine;
        const char* population;
    } cases[] = {
        {"ShortRunOnTheTiles", "B3/S23", std::nullopt, 100, TBoardEngine::Tiles, "63"},
        {"GunToAMillionOnTheQuadtree", "B3/S23", std::nullopt, 1000000, TBoardEngine::Quadtree, "166713"},
        {"GunToAMillionMillion", "B3/S23", std::nullopt, 1000000000000, TBoardEngine::Quadtree, "166666666713"},
        {"TilesForced", "B3/S23", life::Engine::Tiles, 3000, TBoardEngine::Tiles, "536"},
        {"QuadtreeForced", "B3/S23", life::Engine::Quadtree, 100, TBoardEngine::Quadtree, "63"},
        {"QuadtreeForcedOnATorusStaysOnTheTiles", "B3/S23:T200,200", life::Engine::Quadtree, 100, TBoardEngine::Tiles,
         "63"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBoardRule rule = BoardRuleOf(c.rule);
        TBoardRun run(gun, rule);
        run.ForceEngine(c.forced);
        run.Step(c.generations);
        EXPECT_EQ(run.Engine(), c.engine);
        EXPECT_EQ(run.GenerationText(), std::to_string(c.generations));
        EXPECT_EQ(run.PopulationText(), c.population);
        EXPECT_EQ(run.Population(), std::stoull(c.population));
    }
}

// The quadtree reads what the tiles read: the cells, counts and visits of areas, the stage
// zoomed out in blocks, the same generation reached on either engine.
TEST(BoardRun, TheQuadtreeIsReadAsTheTilesAre)
{
    const TBoardRule rule = BoardRuleOf("B3/S23");
    TBoardRun tiles(GosperGun(), rule);
    TBoardRun quadtree(GosperGun(), rule);
    tiles.ForceEngine(life::Engine::Tiles);
    quadtree.ForceEngine(life::Engine::Quadtree);
    tiles.Step(2345);
    quadtree.Step(2345);
    ASSERT_EQ(quadtree.Engine(), TBoardEngine::Quadtree);
    const life::Rect box = tiles.BoundingBox();
    EXPECT_EQ(quadtree.BoundingBox(), box);
    EXPECT_EQ(quadtree.Cells(box).Bits, tiles.Cells(box).Bits);
    for (const life::Rect area : {box, life::Rect{box.Left + 7, box.Top + 13, 101, 77}, life::Rect{-5, -5, 3, 3}}) {
        EXPECT_EQ(quadtree.CountCells(area), tiles.CountCells(area));
        std::vector<life::Cell> fromTiles, fromQuadtree;
        tiles.ForEachCell(area, [&](std::int32_t x, std::int32_t y) { fromTiles.push_back({x, y}); });
        quadtree.ForEachCell(area, [&](std::int32_t x, std::int32_t y) { fromQuadtree.push_back({x, y}); });
        EXPECT_EQ(fromQuadtree, fromTiles);
    }
    // A stage that shows the whole pattern, and a small one whose edges cut through it.
    for (const int out : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(out);
        TBoardCamera whole(300, 200, 1, -100, -37);
        whole.ZoomAbout(-out, 150, 100);
        TBoardCamera part(13, 5, 1, 0, 0);
        part.ZoomAbout(-out, 0, 0);
        part.Pan((box.Left + box.Width / 2) >> out, (box.Top + box.Height / 2) >> out);
        for (const TBoardCamera& camera : {whole, part}) {
            ASSERT_EQ(camera.CellsShift(), out);
            life::CellRows fromTiles, fromQuadtree;
            tiles.ReadView(camera, fromTiles);
            quadtree.ReadView(camera, fromQuadtree);
            EXPECT_EQ(fromQuadtree.Area, fromTiles.Area);
            EXPECT_EQ(fromQuadtree.Bits, fromTiles.Bits);
        }
    }
}

// The watch finds a period on the quadtree too, and a macrocell copy holds the run's cells and
// generation from either engine.
TEST(BoardRun, TheQuadtreeRepeatsAndCopiesAsMacrocell)
{
    const TBoardRule rule = BoardRuleOf("B3/S23");
    TBoardRun blinker(Picture({"OOO"}, 4, 4), rule);
    blinker.ForceEngine(life::Engine::Quadtree);
    blinker.Step(1);
    blinker.Watch(true);
    const std::atomic<bool> cancel{false};
    EXPECT_EQ(blinker.StepUntil(100, std::chrono::steady_clock::time_point::max(), cancel), 2u);
    EXPECT_EQ(blinker.Period(), 2u);

    for (const std::optional<life::Engine> engine : {std::optional(life::Engine::Tiles), std::optional(life::Engine::Quadtree)}) {
        TBoardRun gun(GosperGun(), rule);
        gun.ForceEngine(engine);
        gun.Step(1000);
        const std::optional<std::string> text = gun.Macrocell();
        ASSERT_TRUE(text.has_value());
        const life::Macrocell read = life::ReadMacrocell(*text);
        EXPECT_EQ(read.PatternRule, life::ConwayRule);
        EXPECT_EQ(life::DecimalText(read.Pattern.Generation), "1000");
        life::QuadUniverse copy;
        copy.Load(read.Pattern);
        std::vector<life::Cell> cells;
        gun.ForEachCell(gun.BoundingBox(), [&](std::int32_t x, std::int32_t y) { cells.push_back({x, y}); });
        EXPECT_EQ(copy.LiveCells(), cells);
    }
}

// Rules of more states run on the states' engine, with Golly's populations and cells (found with
// Golly 3.3): Brian's Brain from a domino, LifeHistory's blinker leaving its history, a
// Generations torus. Copied out, the cells keep their states.
TEST(BoardRun, RulesOfMoreStatesRunWithTheirStates)
{
    const struct {
        const char* rule;
        std::vector<life::StateCell> cells;
        std::uint64_t generations;
        std::uint64_t population;
        const char* rle;
    } cases[] = {
        {"/2/3", {{0, 0, 1}, {1, 0, 1}}, 1, 6, "x = 2, y = 3, rule = /2/3\n2A$2B$2A!\n"},
        {"B2/S/C3", {{0, 0, 1}, {1, 0, 1}}, 50, 640, nullptr},
        {"LifeHistory", {{5, 5, 1}, {6, 5, 1}, {7, 5, 1}}, 2, 5, "x = 3, y = 3, rule = LifeHistory\n.B$3A$.B!\n"},
        {"/2/3:T6,6", {{1, 0, 1}, {2, 1, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}}, 7, 9,
         "x = 6, y = 6, rule = /2/3:T6,6\n2.B$2.B$2.B$BA$.A3.A$BA!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const TBoardRule rule = BoardRuleOf(c.rule);
        ASSERT_TRUE(rule.States.has_value()) << rule.Problem;
        EXPECT_EQ(rule.StateCount(), life::StateCount(*rule.States));
        TBoardRun run({}, c.cells, rule);
        EXPECT_EQ(run.Engine(), TBoardEngine::States);
        EXPECT_EQ(run.Population(), c.cells.size());
        run.Step(c.generations);
        EXPECT_EQ(run.Population(), c.population);
        EXPECT_EQ(run.CountCells(run.BoundingBox()), c.population);
        if (c.rle) {
            EXPECT_EQ(run.Rle(), c.rle);
        }
        EXPECT_FALSE(run.Macrocell().has_value());
        run.Reset();
        life::StateRows states;
        run.ReadStates({c.cells[0].X, c.cells[0].Y, 2, 1}, states);
        EXPECT_EQ(states.States, (std::vector<std::uint8_t>{1, static_cast<std::uint8_t>(c.cells.size() == 5 ? 0 : 1)}));
    }
}

// A rule that no engine runs is named, with its kind, and nobody is asked to rewrite it.
TEST(BoardRun, RulesNoEngineRunsAreNamed)
{
    for (const char* text : {"WireWorld", "JvN29", "Codd", "B3/S23:K30*,20"}) {
        SCOPED_TRACE(text);
        const TBoardRule rule = BoardRuleOf(text);
        EXPECT_FALSE(rule.Runs());
        EXPECT_NE(rule.Problem.find(text), std::string::npos) << rule.Problem;
        EXPECT_NE(rule.Problem.find("not run"), std::string::npos) << rule.Problem;
        EXPECT_EQ(rule.Problem.find("write"), std::string::npos) << rule.Problem;
        EXPECT_EQ(rule.CanonicalText(), text);
    }
}

} // namespace
