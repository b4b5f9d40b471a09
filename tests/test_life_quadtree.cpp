// The quadtree universe against known results, against the tile universe, and at its limits:
// memory, the 32-bit window, populations and generations past 64 bits.

#include "life/QuadUniverse.h"
#include "life/Universe.h"
#include "support/KnownLife.h"
#include "support/LifePatterns.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using life::Cell;
using life::QuadUniverse;
using life::Universe;

const auto kGlider = Picture({".O.", "..O", "OOO"});
const auto kRPentomino = Picture({".OO", "OO.", ".O."});
const auto kDiehard = Picture({"......O.", "OO......", ".O...OOO"});
const std::vector<life::Cell> kGosperGun = GosperGun();
// Hartmut Holzwart's 200-cell spacefiller (1998), whose population at a generation t divisible
// by 4 is ((t + 17)^2 + 511) / 4.
const auto kSpacefiller = RleCells(
    "20b3o3b3o$19bobbo3bobbo$4o18bo3bo18b4o$o3bo17bo3bo17bo3bo$o8bo12bo3bo"
    "12bo8bo$bobbobboobbo25bobboobbobbo$6bo5bo7b3o3b3o7bo5bo$6bo5bo8bo5bo8b"
    "o5bo$6bo5bo8b7o8bo5bo$bobbobboobbobboo4bo7bo4boobbobboobbobbo$o8bo3boo"
    "4b11o4boo3bo8bo$o3bo9boo17boo9bo3bo$4o11b19o11b4o$16bobo11bobo$19b11o$"
    "19bo9bo$20b9o$24bo$20b3o3b3o$22bo3bo$$21b3ob3o$21b3ob3o$20bobooboobo$"
    "20b3o3b3o$21bo5bo!");

// ---- Known results ----

using KnownCase = KnownLife<const char*>;

class KnownResults : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownResults, Hold)
{
    ExpectKnownLife<QuadUniverse>(GetParam(), [](const QuadUniverse& universe) { return universe.PopulationText(); });
}

const KnownCase kKnownCases[] = {
    {"RPentominoSettlesAt1103", "B3/S23", kRPentomino, 1103, "116", {}},
    {"DiehardDiesAt130", "B3/S23", kDiehard, 130, "0", {}},
    {"DiehardLivesAt129", "B3/S23", kDiehard, 129, "2", {}},
    {"GliderMovesACellEveryFourGenerations", "B3/S23", kGlider, 4000, "5", Shifted(kGlider, 1000, 1000)},
    {"GliderAfter2To20", "B3/S23", kGlider, 1 << 20, "5", Shifted(kGlider, 1 << 18, 1 << 18)},
    {"GosperGunAt10To6", "B3/S23", kGosperGun, 1000000, "166713", {}},
    {"GosperGunAt2To20", "B3/S23", kGosperGun, 1 << 20, "174804", {}},
    {"GosperGunAt10To9", "B3/S23", kGosperGun, 1000000000, "166666713", {}},
    {"GosperGunAt10To12", "B3/S23", kGosperGun, 1000000000000, "166666666713", {}},
    {"SpacefillerPast64Bits", "B3/S23", kSpacefiller, std::uint64_t{1} << 35, "295147905471410602184", {}},
    {"HighLifeReplicatorGrows", "B36/S23", Picture({"..OOO", ".O..O", "O...O", "O..O.", "OOO.."}), 12, "24", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, KnownResults, testing::ValuesIn(kKnownCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(QuadUniverse, SpacefillerFollowsItsFormulaFarPast64Bits)
{
    QuadUniverse universe;
    universe.Load(kSpacefiller);
    const std::uint64_t t = std::uint64_t{1} << 50;
    universe.Step(t);
    const life::UInt128 expected = ((life::UInt128{t} + 17) * (life::UInt128{t} + 17) + 511) / 4;
    EXPECT_EQ(universe.PopulationText(), life::DecimalText(expected));
    EXPECT_EQ(universe.Population(), UINT64_MAX);
}

// ---- Against the tiles ----

struct EngineCase {
    const char* Name;
    const char* Rule;
    std::int32_t X, Y;                // where the soup lies
    std::vector<std::uint64_t> Steps;   // run one after the other
};

class AgainstTiles : public testing::TestWithParam<EngineCase> {};

void ExpectSame(const QuadUniverse& quad, const Universe& tiles)
{
    ASSERT_EQ(quad.Generation(), tiles.Generation());
    ASSERT_EQ(quad.Population(), tiles.Population());
    ASSERT_EQ(quad.LiveCells(), tiles.LiveCells());
    ASSERT_EQ(quad.BoundingBox(), tiles.BoundingBox());
    const life::Rect box = tiles.BoundingBox();
    // A rectangle over part of the pattern, off the tiles' and leaves' borders.
    const life::Rect part{box.Left + 3, box.Top - 5, box.Width / 2 + 70, box.Height / 2 + 9};
    life::CellRows fromQuad, fromTiles;
    quad.ReadRect(part, fromQuad);
    tiles.ReadRect(part, fromTiles);
    ASSERT_EQ(fromQuad.Bits, fromTiles.Bits);
}

TEST_P(AgainstTiles, SoupsEvolveAlike)
{
    const EngineCase& c = GetParam();
    const life::Rule rule = life::ParseRule(c.Rule);
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::vector<Cell> soup = Soup(c.X, c.Y, 40, 40, 0.4, seed);
        Universe tiles;
        tiles.SetThreadCount(1);
        tiles.SetRule(rule);
        tiles.Load(soup);
        QuadUniverse quad;
        quad.SetRule(rule);
        quad.Load(soup);
        ExpectSame(quad, tiles);
        for (const std::uint64_t step : c.Steps) {
            tiles.Step(step);
            quad.Step(step);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", generation " + std::to_string(tiles.Generation()));
            ExpectSame(quad, tiles);
        }
    }
}

const EngineCase kEngineCases[] = {
    {"LifeAtTheOrigin", "B3/S23", 0, 0, {1, 2, 7, 64, 1000}},
    {"LifeFarFromTheOrigin", "B3/S23", 1 << 30, -(1 << 30) - 3, {1000, 64, 7, 2, 1}},
    {"LifeNearTheWindowCorner", "B3/S23", INT32_MIN + 100, INT32_MAX - 200, {1, 5, 30}},
    {"LifeInSingleSteps", "B3/S23", -17, 5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"HighLife", "B36/S23", -5, -50, {1, 2, 7, 64, 300}},
    {"SeedsExplodes", "B2/S", 3, 3, {1, 2, 7, 20}},
    {"DayAndNight", "B3678/S34678", -100, 60, {1, 2, 7, 64, 500}},
    {"SurvivalOnNoNeighbours", "B3/S0123", 0, 0, {1, 2, 7, 64}},
};

INSTANTIATE_TEST_SUITE_P(Rules, AgainstTiles, testing::ValuesIn(kEngineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(QuadUniverse, StepSizesComposeToTheSameGeneration)
{
    const std::vector<Cell> soup = Soup(0, 0, 32, 32, 0.5, 9);
    QuadUniverse once, pieces;
    once.Load(soup);
    pieces.Load(soup);
    once.Step(3000);
    for (const std::uint64_t step : {1000, 1024, 7, 900, 64, 5})
        pieces.Step(step);
    EXPECT_EQ(pieces.Generation(), 3000u);
    EXPECT_EQ(pieces.LiveCells(), once.LiveCells());
}

// ---- The window and the plane beyond it ----

TEST(QuadUniverse, ReadRectWrapsAroundTheWindowLikeTheTiles)
{
    // Blocks in the window's four corners; a rectangle across its edges sees all four.
    std::vector<Cell> cells;
    for (const std::int32_t x : {INT32_MIN, INT32_MAX - 1})
        for (const std::int32_t y : {INT32_MIN, INT32_MAX - 1})
            for (const Cell& cell : Picture({"OO", "OO"}, x, y))
                cells.push_back(cell);
    Universe tiles;
    tiles.Load(cells);
    QuadUniverse quad;
    quad.Load(cells);
    const life::Rect across{INT32_MAX - 70, INT32_MAX - 3, 140, 9};
    life::CellRows fromQuad, fromTiles;
    quad.ReadRect(across, fromQuad);
    tiles.ReadRect(across, fromTiles);
    EXPECT_EQ(fromQuad.Bits, fromTiles.Bits);
    EXPECT_EQ(quad.LiveCells(), tiles.LiveCells());
    EXPECT_EQ(quad.BoundingBox(), tiles.BoundingBox());
}

TEST(QuadUniverse, CellsLeavingTheWindowGoOnEvolvingOutOfSight)
{
    // A glider heading south east from near the window's corner crosses it after some 400
    // generations and is out of the 32-bit calls' sight, but not lost.
    QuadUniverse universe;
    universe.Load(Picture({".O.", "..O", "OOO"}, INT32_MAX - 100, INT32_MAX - 100));
    EXPECT_TRUE(universe.InWindow());
    universe.Step(1000);
    EXPECT_FALSE(universe.InWindow());
    EXPECT_EQ(universe.Population(), 5u);
    EXPECT_TRUE(universe.LiveCells().empty());
    EXPECT_EQ(universe.BoundingBox(), life::Rect{});
    const life::WideRect box = universe.WideBoundingBox();
    EXPECT_TRUE(box.Left == life::Int128{INT32_MAX} - 100 + 250 && box.Width == 3 && box.Height == 3);
    // Coming back: the plane holds it exactly.
    universe.Step(std::uint64_t{1} << 40);
    EXPECT_EQ(universe.Population(), 5u);
    EXPECT_EQ(universe.WideBoundingBox().Left, life::Int128{INT32_MAX} - 100 + 250 + (life::Int128{1} << 38));
}

TEST(QuadUniverse, GenerationsGoPast64Bits)
{
    QuadUniverse universe;
    universe.Load(Picture({"OO", "OO"}, 5, 5));
    universe.Step(UINT64_MAX);
    universe.Step(UINT64_MAX);
    universe.Step(2);
    EXPECT_EQ(universe.GenerationText(), "36893488147419103232");   // 2^65
    EXPECT_EQ(universe.Generation(), UINT64_MAX);
    EXPECT_EQ(universe.LiveCells(), Picture({"OO", "OO"}, 5, 5));
}

// ---- State: snapshots, rules, memory ----

TEST(QuadUniverse, RestoreGoesBackToTheSavedGeneration)
{
    QuadUniverse universe;
    universe.Load(kRPentomino);
    universe.Step(500);
    const QuadUniverse::Snapshot saved = universe.Save();
    const std::vector<Cell> cells = universe.LiveCells();
    universe.Step(700);
    universe.SetRule(life::ParseRule("B36/S23"));
    universe.Load(kGlider);
    universe.Restore(saved);
    EXPECT_EQ(universe.Generation(), 500u);
    EXPECT_EQ(universe.LiveCells(), cells);
    // Another universe takes the same snapshot.
    QuadUniverse other;
    other.Restore(saved);
    EXPECT_EQ(other.LiveCells(), cells);
}

TEST(QuadUniverse, RuleChangedMidwayTakesEffectAtOnce)
{
    Universe tiles;
    QuadUniverse quad;
    const std::vector<Cell> soup = Soup(0, 0, 30, 30, 0.45, 4);
    tiles.Load(soup);
    quad.Load(soup);
    tiles.Step(40);
    quad.Step(40);
    tiles.SetRule(life::ParseRule("B36/S23"));
    quad.SetRule(life::ParseRule("B36/S23"));
    tiles.Step(40);
    quad.Step(40);
    EXPECT_EQ(quad.LiveCells(), tiles.LiveCells());
    EXPECT_THROW(quad.SetRule(life::ParseRule("B0/S")), life::RuleError);
}

TEST(QuadUniverse, EmptyUniverseStaysEmpty)
{
    QuadUniverse universe;
    universe.Load(std::vector<Cell>{});
    universe.Step(12345);
    EXPECT_TRUE(universe.Empty());
    EXPECT_EQ(universe.Generation(), 12345u);
    EXPECT_EQ(universe.PopulationText(), "0");
    EXPECT_EQ(universe.BoundingBox(), life::Rect{});
    EXPECT_TRUE(universe.LiveCells().empty());
    EXPECT_TRUE(universe.Save().Nodes.empty());
}

TEST(QuadUniverse, CollectsGarbageToStayWithinTheBudget)
{
    // A soup in a budget far smaller than its history: the table fills and is collected many
    // times, and the generation is the one a roomy universe gives.
    const std::vector<Cell> soup = Soup(0, 0, 64, 64, 0.4, 11);
    QuadUniverse roomy, tight;
    tight.SetMemoryBudget(std::size_t{1} << 20);
    roomy.Load(soup);
    tight.Load(soup);
    for (int i = 0; i < 6; ++i) {
        roomy.Step(500);
        tight.Step(500);
        EXPECT_LE(tight.MemoryUsed(), std::size_t{3} << 20);
    }
    EXPECT_EQ(tight.LiveCells(), roomy.LiveCells());
}

TEST(QuadUniverse, GrowingPastTheBudgetStopsAtTheLastGenerationThatFits)
{
    Universe tiles;
    QuadUniverse quad;
    quad.SetMemoryBudget(std::size_t{256} << 10);
    tiles.SetMemoryBudget(std::size_t{256} << 10);
    quad.SetRule(life::ParseRule("B2/S"));
    quad.Load(Soup(0, 0, 16, 16, 0.3, 5));
    std::string message;
    try {
        quad.Step(100000);
        FAIL() << "Seeds filled no memory";
    } catch (const life::PatternTooLarge& error) {
        message = error.what();
    }
    const std::uint64_t reached = quad.Generation();
    EXPECT_GT(reached, 0u);
    EXPECT_LT(reached, 100000u);
    EXPECT_EQ(message, life::TooLargeMessage(std::to_string(reached + 1), std::size_t{256} << 10));
    EXPECT_NE(message.find("256 KiB"), std::string::npos);
    // The generation held is a whole one: the tiles agree with it.
    QuadUniverse check;
    check.SetRule(life::ParseRule("B2/S"));
    check.Load(Soup(0, 0, 16, 16, 0.3, 5));
    check.Step(reached);
    EXPECT_EQ(check.Population(), quad.Population());
}

TEST(QuadUniverse, NodeListsThatAreNoTreeAreRefused)
{
    QuadUniverse universe;
    universe.Load(kGlider);
    life::QuadPattern bad;
    bad.Nodes.push_back({4, {2, 0, 0, 0}, 0});   // a child not yet listed
    EXPECT_THROW(universe.Load(bad), life::QuadPatternError);
    bad.Nodes = {{3, {}, 1}, {5, {1, 0, 0, 0}, 0}};   // a child two levels down
    EXPECT_THROW(universe.Load(bad), life::QuadPatternError);
    bad.Nodes = {{101, {}, 0}};
    EXPECT_THROW(universe.Load(bad), life::QuadPatternError);
    EXPECT_EQ(universe.LiveCells(), kGlider);
}

TEST(QuadUniverse, ExactPopulationOfAHugeFullSquare)
{
    // Full squares from an 8 x 8 leaf up to level 40: 2^80 cells.
    life::QuadPattern full;
    full.Nodes.push_back({3, {}, ~std::uint64_t{0}});
    for (std::uint32_t level = 4; level <= 40; ++level) {
        const auto below = static_cast<std::uint32_t>(full.Nodes.size());
        full.Nodes.push_back({static_cast<std::uint8_t>(level), {below, below, below, below}, 0});
    }
    QuadUniverse universe;
    universe.Load(full);
    EXPECT_EQ(universe.PopulationText(), "1208925819614629174706176");
    const life::WideRect box = universe.WideBoundingBox();
    EXPECT_TRUE(box.Left == -(life::Int128{1} << 39) && box.Top == 1 - (life::Int128{1} << 39) &&
                box.Width == life::Int128{1} << 40);
    EXPECT_EQ(universe.BoundingBox(), (life::Rect{INT32_MIN, INT32_MIN, std::int64_t{1} << 32, std::int64_t{1} << 32}));
}

}  // namespace
