// The Life engine against known results and against the plain reference stepper.

#include "life/Hensel.h"
#include "life/RuleTable.h"
#include "life/Universe.h"
#include "support/KnownLife.h"
#include "support/LifePatterns.h"
#include "support/ReferenceLife.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using life::Cell;
using life::Universe;

life::Rect ReferenceBox(const std::vector<Cell>& cells)
{
    if (cells.empty())
        return {};
    std::int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
    for (const Cell& cell : cells) {
        left = std::min<std::int64_t>(left, cell.X);
        right = std::max<std::int64_t>(right, cell.X);
        top = std::min<std::int64_t>(top, cell.Y);
        bottom = std::max<std::int64_t>(bottom, cell.Y);
    }
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), right - left + 1, bottom - top + 1};
}

// ---- Known results ----

const auto kGlider = Picture({".O.", "..O", "OOO"});
const auto kRPentomino = Picture({".OO", "OO.", ".O."});
const auto kAcorn = Picture({".O.....", "...O...", "OO..OOO"});
const std::vector<life::Cell> kGosperGun = GosperGun();
const auto kReplicator = Picture({"..OOO", ".O..O", "O...O", "O..O.", "OOO.."});
// From Golly's pattern collection: a knightship of B013568/S01 (period 168), a gun of an
// isotropic rule and a Sierpinski triangle builder of another; their populations are bgolly's.
const auto kKnightship = Picture({".O....O", ".OO.OOO", "OO...O.", "..O.O.."});
const auto kRr14Gun = Picture({"OOO.", "O.OO", "O.OO", "..O.", "...O", "..OO"});
const auto kSierpinskiBuilder = Picture({".OO", "O.O", ".OO"});

std::vector<Cell> Joined(std::vector<Cell> a, const std::vector<Cell>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using KnownCase = KnownLife<std::uint64_t>;

class KnownResults : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownResults, Hold)
{
    ExpectKnownLife<Universe>(GetParam(), [](const Universe& universe) { return universe.Population(); });
}

const KnownCase kKnownCases[] = {
    {"BlinkerTurnsUpright", "B3/S23", Picture({"OOO"}), 1, 3, Picture({"O", "O", "O"}, 1, -1)},
    {"BlinkerHasPeriodTwo", "B3/S23", Picture({"OOO"}), 2, 3, Picture({"OOO"})},
    {"ToadChanges", "B3/S23", Picture({".OOO", "OOO."}), 1, 6, Picture({"..O.", "O..O", "O..O", ".O.."}, 0, -1)},
    {"ToadHasPeriodTwo", "B3/S23", Picture({".OOO", "OOO."}), 2, 6, Picture({".OOO", "OOO."})},
    {"GliderMovesOneCellDiagonallyInFour", "B3/S23", kGlider, 4, 5, Shifted(kGlider, 1, 1)},
    {"GliderAfterFourHundred", "B3/S23", kGlider, 400, 5, Shifted(kGlider, 100, 100)},
    {"RPentominoSettlesAt1103", "B3/S23", kRPentomino, 1103, 116, {}},
    {"AcornSettlesAt5206", "B3/S23", kAcorn, 5206, 633, {}},
    // 36 cells, back in its first phase every 30 generations with one more glider (5 cells) out.
    {"GosperGunAfter300", "B3/S23", kGosperGun, 300, 86, {}},
    {"HighLifeReplicatorCopiesItself", "B36/S23", kReplicator, 12, 2 * 12, Joined(Shifted(kReplicator, -2, -2), Shifted(kReplicator, 2, 2))},
    {"DayAndNightBlockIsStill", "B3678/S34678", Picture({"OO", "OO"}), 10, 4, Picture({"OO", "OO"})},
    // Corners and centre survive, edges die, and each side gives birth beyond its middle.
    {"DayAndNightSquareTurnsChequered", "B3678/S34678", Picture({"OOO", "OOO", "OOO"}), 1, 9,
     Picture({"..O..", ".O.O.", "O.O.O", ".O.O.", "..O.."}, -1, -1)},
    {"SeedsDominoSplits", "B2/S", Picture({"OO"}), 1, 4, Picture({"OO", "..", "OO"}, 0, -1)},
    {"SeedsLoneCellDies", "B2/S", Picture({"O"}), 1, 0, {}},
    // Isotropic rules.
    {"Rr14GunAt100", "B2-ac3ai/S1c2-n3-aky4a", kRr14Gun, 100, 204, {}},
    {"Rr14GunAt168", "B2-ac3ai/S1c2-n3-aky4a", kRr14Gun, 168, 102, {}},
    {"SierpinskiBuilderAt100", "B3/S23-a4ei6", kSierpinskiBuilder, 100, 142, {}},
    {"SierpinskiBuilderAt101", "B3/S23-a4ei6", kSierpinskiBuilder, 101, 154, {}},
    // B0: an odd generation of a rule without S8 shows the dead cells of its live plane, an even
    // one the live cells; with S8 the cells are the dead ones throughout.
    {"B0LoneCellLeavesADeadSquare", "B0/S", Picture({"O"}), 1, 9, Picture({"OOO", "OOO", "OOO"}, -1, -1)},
    {"B0LoneCellBackAtGenerationTwo", "B0/S", Picture({"O"}), 2, 1, Picture({"O"})},
    {"B0S8DeadCellSpreads", "B0/S8", Picture({"O"}), 2, 24, {}},
    {"AntiLifeIsLifeOfTheDeadCells", "B0123478/S01234678", kGlider, 4, 5, Shifted(kGlider, 1, 1)},
    {"KnightshipAt100", "B013568/S01", kKnightship, 100, 42, {}},
    {"KnightshipAt101", "B013568/S01", kKnightship, 101, 72, {}},
    {"KnightshipAt168", "B013568/S01", kKnightship, 168, 12, {}},
    // Bounded grids, the grid's top left cell at minus half its size.
    {"TorusGliderComesHome", "B3/S23:T8,8", kGlider, 32, 5, kGlider},
    {"TubeGliderWrapsOneWay", "B3/S23:T0,20", kGlider, 80, 5, Shifted(kGlider, 20, 0)},
    {"PlaneGliderEndsAsABlockInTheCorner", "B3/S23:P8,8", kGlider, 100, 4, Picture({"OO", "OO"}, 2, 2)},
    {"CellsOutsideTheGridAreDropped", "B3/S23:P4,4", Picture({"OOOO"}), 0, 2, Picture({"OO"})},
    {"IceNineOnATorus", "B25678/S5678:T20,20", Picture({"OO.", "..O"}), 100, 116, {}},
    {"B0OnATorus", "B0/S:T10,10", Picture({"O"}), 3, 9, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, KnownResults, testing::ValuesIn(kKnownCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The engine against the reference stepper ----

struct SoupCase {
    std::int32_t X, Y;
    int Width, Height;
    double Density;
};

// Sizes below, at and across a tile's 64 cells, densities from sparse to crowded, and places on
// tile borders, at the plane's signed limits and across its seam, where the plane wraps.
const SoupCase kSoups[] = {
    {0, 0, 1, 1, 1.0},
    {-3, -3, 6, 6, 0.5},
    {-32, -40, 64, 64, 0.35},
    {61, 2, 70, 3, 0.6},
    {0, 0, 100, 100, 0.15},
    {INT32_MAX - 40, INT32_MAX - 20, 60, 50, 0.35},
    {INT32_MIN, INT32_MIN, 65, 63, 0.5},
    {INT32_MIN + 3, INT32_MAX - 2, 30, 9, 0.45},
    {1000, -70000, 129, 80, 0.25},
};

constexpr int kSoupGenerations = 32;

constexpr life::InstructionSet kInstructionSets[] = {life::InstructionSet::Sse2, life::InstructionSet::Avx2,
                                                    life::InstructionSet::Avx512};

struct EngineCase {
    life::InstructionSet Set;
    const char* Rule;
};

class AgainstReference : public testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        if (!life::UseInstructionSet(GetParam().Set))
            GTEST_SKIP() << "the processor lacks this instruction set";
    }
    void TearDown() override { life::UseInstructionSet(usual_); }

private:
    const life::InstructionSet usual_ = life::ActiveInstructionSet();
};

TEST_P(AgainstReference, SoupsEvolveAlike)
{
    const life::Rule rule = life::ParseRule(GetParam().Rule);
    unsigned seed = 1;
    for (const SoupCase& soup : kSoups) {
        SCOPED_TRACE(testing::Message() << "soup at " << soup.X << ", " << soup.Y << " of " << soup.Width << " x "
                                        << soup.Height);
        const std::vector<Cell> cells = Soup(soup.X, soup.Y, soup.Width, soup.Height, soup.Density, seed++);
        Universe universe;
        universe.SetRule(rule);
        universe.Load(cells);
        ReferenceLife reference(rule, cells);
        for (int generation = 1; generation <= kSoupGenerations; ++generation) {
            universe.Step();
            reference.Step();
            const std::vector<Cell> expected = reference.Cells();
            ASSERT_EQ(universe.LiveCells(), expected) << "generation " << generation;
            ASSERT_EQ(universe.Population(), expected.size());
            ASSERT_EQ(universe.BoundingBox(), ReferenceBox(expected));
        }
    }
}

const char* const kRules[] = {
    "B3/S23",        "B36/S23",      "B3678/S34678", "B2/S",         "B35678/S5678",
    "B368/S245",     "B3/S012345678", "B1357/S1357", "B45678/S2345", "B1/S8",
    // Isotropic rules, a few letters to nearly all of them.
    "B2-a/S12", "B37/S2-i34q", "B3/S23-a4ei6", "B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8",
    "B2ac3-ajk4ceiy5ny6-i7c/S1e2k3eiqr4-cqt5ace6-e7e8",
    // B0, without S8 (alternating rules) and with it.
    "B013568/S01", "B03/S23", "B0123478/S01234678", "B0124-k/S1c25",
};

std::vector<EngineCase> EngineCases()
{
    std::vector<EngineCase> cases;
    for (const auto set : kInstructionSets)
        for (const char* rule : kRules)
            cases.push_back({set, rule});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rules, AgainstReference, testing::ValuesIn(EngineCases()), [](const auto& info) {
    std::string name = info.param.Set == life::InstructionSet::Avx512 ? "Avx512_"
                       : info.param.Set == life::InstructionSet::Avx2 ? "Avx2_"
                                                                      : "Sse2_";
    for (const char* c = info.param.Rule; *c; ++c)
        name += *c == '/' ? '_' : *c == '-' ? 'x' : *c;
    return name;
});

// Soups over and around bounded grids, against the reference's wrapped and clipped neighbours.
TEST_P(AgainstReference, BoundedGridsEvolveAlike)
{
    const char* const grids[] = {":T30,20", ":P30,20", ":T0,20", ":P0,17", ":T70,65", ":P65,1", ":T1,1", ":T130,3", ":T64,64"};
    unsigned seed = 100;
    for (const char* grid : grids) {
        const life::Rule rule = life::ParseRule(std::string(GetParam().Rule) + grid);
        SCOPED_TRACE(life::RuleText(rule));
        const std::vector<Cell> cells = Soup(-40, -36, 80, 72, 0.4, seed++);
        Universe universe;
        universe.SetRule(rule);
        universe.Load(cells);
        ReferenceLife reference(rule, cells);
        for (int generation = 1; generation <= 24; ++generation) {
            universe.Step();
            reference.Step();
            const std::vector<Cell> expected = reference.Cells();
            ASSERT_EQ(universe.LiveCells(), expected) << "generation " << generation;
            ASSERT_EQ(universe.Population(), expected.size()) << "generation " << generation;
        }
    }
}

TEST(Universe, RuleChangedMidwayTakesEffectAtOnce)
{
    const std::vector<Cell> cells = Soup(-50, -50, 100, 100, 0.4, 7);
    Universe universe;
    universe.Load(cells);
    ReferenceLife reference;
    for (const Cell& cell : cells)
        reference.Add(cell.X, cell.Y);
    universe.Step(60);
    reference.Step(60);
    // Settled parts are skipped under the old rule; the new one must evolve them again.
    const life::Rule highLife = life::ParseRule("B36/S23");
    universe.SetRule(highLife);
    reference.SetRule(highLife);
    for (int generation = 0; generation < 10; ++generation) {
        universe.Step();
        reference.Step();
        ASSERT_EQ(universe.LiveCells(), reference.Cells()) << "generation " << generation;
    }
}

TEST(Universe, ReadRectGivesTheCellsOfAnyRectangle)
{
    const std::vector<Cell> cells = Soup(-150, -100, 300, 200, 0.4, 11);
    Universe universe;
    universe.Load(cells);
    universe.Step(20);
    ReferenceLife reference;
    for (const Cell& cell : cells)
        reference.Add(cell.X, cell.Y);
    reference.Step(20);
    const life::Rect areas[] = {
        {-130, -77, 202, 150},   // starts and ends inside tiles and words
        {-128, -64, 128, 64},    // exactly two tiles
        {5, 5, 1, 1},
        {-200, -200, 802, 802},  // a whole board and more, with empty tiles around
        {100000, 100000, 70, 70},
    };
    for (const life::Rect& area : areas) {
        life::CellRows rows;
        universe.ReadRect(area, rows);
        ASSERT_EQ(rows.Area, area);
        std::size_t mismatches = 0;
        for (std::int64_t y = 0; y < area.Height; ++y)
            for (std::int64_t x = 0; x < area.Width; ++x)
                mismatches += rows.At(x, y) !=
                              reference.Alive(static_cast<std::int32_t>(area.Left + x), static_cast<std::int32_t>(area.Top + y));
        EXPECT_EQ(mismatches, 0u) << "area at " << area.Left << ", " << area.Top;
        // Bits beyond the width stay clear, so a painter may test whole words.
        for (std::size_t r = 0; r < static_cast<std::size_t>(area.Height) && area.Width % 64; ++r)
            EXPECT_EQ(rows.Bits[r * rows.WordsPerRow + rows.WordsPerRow - 1] >> (area.Width % 64), 0u);
    }
}

// A block is set exactly when some cell of it lives, whatever the block size, wherever the area
// starts (negative block coordinates, areas cutting through tiles and blocks larger than tiles).
TEST(Universe, ReadBlocksSetsEveryBlockWithALiveCell)
{
    const std::vector<Cell> cells = Soup(-150, -100, 300, 200, 0.05, 12);
    Universe universe;
    universe.Load(cells);
    universe.Step(7);
    const std::vector<Cell> live = universe.LiveCells();
    struct TCase {
        int Shift;
        life::Rect Area;
    };
    const TCase cases[] = {
        {1, {-80, -55, 160, 110}},   // all of it, two cells a block
        {1, {-13, -7, 30, 20}},      // a part, starting inside a tile
        {3, {-20, -13, 41, 27}},
        {5, {-5, -4, 11, 8}},
        {6, {-3, -2, 6, 5}},         // a tile a block
        {8, {-1, -1, 2, 2}},         // four tiles a block
        {2, {1000, 1000, 10, 10}},   // nothing there
    };
    for (const TCase& c : cases) {
        life::CellRows rows;
        universe.ReadBlocks(c.Area, c.Shift, rows);
        std::vector<bool> expected(static_cast<std::size_t>(c.Area.Width * c.Area.Height), false);
        for (const Cell& cell : live) {
            const std::int64_t bx = (std::int64_t{cell.X} >> c.Shift) - c.Area.Left;
            const std::int64_t by = (std::int64_t{cell.Y} >> c.Shift) - c.Area.Top;
            if (bx >= 0 && by >= 0 && bx < c.Area.Width && by < c.Area.Height)
                expected[static_cast<std::size_t>(by * c.Area.Width + bx)] = true;
        }
        std::size_t mismatches = 0;
        for (std::int64_t y = 0; y < c.Area.Height; ++y)
            for (std::int64_t x = 0; x < c.Area.Width; ++x)
                mismatches += rows.At(x, y) != expected[static_cast<std::size_t>(y * c.Area.Width + x)];
        EXPECT_EQ(mismatches, 0u) << "blocks of 2^" << c.Shift << " at " << c.Area.Left << ", " << c.Area.Top;
        for (std::size_t r = 0; r < static_cast<std::size_t>(c.Area.Height) && c.Area.Width % 64; ++r)
            EXPECT_EQ(rows.Bits[r * rows.WordsPerRow + rows.WordsPerRow - 1] >> (c.Area.Width % 64), 0u);
    }
}

// The hash is that of the cells alone: a blinker hashes alike every other generation, a glider
// never again at another place, and equal cells reached differently hash alike.
TEST(Universe, HashTellsRepeatedGenerationsFromNewOnes)
{
    Universe blinker;
    blinker.Load(std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}});
    const std::uint64_t first = blinker.Hash();
    blinker.Step(1);
    EXPECT_NE(blinker.Hash(), first);
    blinker.Step(1);
    EXPECT_EQ(blinker.Hash(), first);

    Universe glider;
    glider.Load(std::vector<Cell>{{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});
    std::vector<std::uint64_t> seen{glider.Hash()};
    for (int i = 0; i < 64; ++i) {
        glider.Step(1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), glider.Hash()), 0) << "generation " << glider.Generation();
        seen.push_back(glider.Hash());
    }
    Universe placed;
    placed.Load(glider.LiveCells());
    EXPECT_EQ(placed.Hash(), glider.Hash());
    Universe empty;
    placed.Clear();
    EXPECT_EQ(placed.Hash(), empty.Hash());
}

TEST(Universe, RestoreGoesBackToTheSavedGeneration)
{
    Universe universe;
    universe.Load(kAcorn);
    universe.Step(100);
    const Universe::Snapshot start = universe.Save();
    const std::vector<Cell> cells = universe.LiveCells();
    universe.Step(150);
    const std::vector<Cell> later = universe.LiveCells();

    // The populations read before the restore are of other generations than the restored one.
    EXPECT_EQ(universe.Population(), later.size());
    universe.Restore(start);
    EXPECT_EQ(universe.Generation(), 100u);
    EXPECT_EQ(universe.LiveCells(), cells);
    EXPECT_EQ(universe.Population(), cells.size());
    universe.Step(150);
    EXPECT_EQ(universe.LiveCells(), later);
    EXPECT_EQ(universe.Population(), later.size());
}

TEST(Universe, LoadReplacesEverythingAndStartsAtGenerationZero)
{
    Universe universe;
    universe.Load(kAcorn);
    universe.Step(10);
    std::vector<Cell> twice = kGlider;
    twice.insert(twice.end(), kGlider.begin(), kGlider.end());
    universe.Load(twice);
    EXPECT_EQ(universe.Generation(), 0u);
    EXPECT_EQ(universe.LiveCells(), Shifted(kGlider, 0, 0));
    universe.Step(4);
    EXPECT_EQ(universe.LiveCells(), Shifted(kGlider, 1, 1));
}

TEST(Universe, EmptyUniverseStaysEmpty)
{
    Universe universe;
    universe.Step(UINT64_MAX / 2);
    EXPECT_EQ(universe.Generation(), UINT64_MAX / 2);
    EXPECT_TRUE(universe.Empty());
    EXPECT_EQ(universe.Population(), 0u);
    EXPECT_EQ(universe.BoundingBox().Width, 0);
    EXPECT_TRUE(universe.LiveCells().empty());
    universe.Load(Picture({"O"}));
    universe.Step();
    EXPECT_TRUE(universe.Empty());
}

TEST(Universe, SettledPatternsJumpAnyNumberOfGenerations)
{
    const std::vector<Cell> start = Joined(Picture({"OOO"}), Picture({"OO", "OO"}, 100, 100));
    const std::vector<Cell> turned = Joined(Picture({"O", "O", "O"}, 1, -1), Picture({"OO", "OO"}, 100, 100));
    for (const std::uint64_t count : {1'000'000'000'000ull, 1'000'000'000'001ull}) {
        Universe universe;
        universe.Load(start);
        universe.Step(count);
        EXPECT_EQ(universe.Generation(), count);
        EXPECT_EQ(universe.LiveCells(), Shifted(count % 2 ? turned : start, 0, 0));
        // It goes on from there like any other generation.
        universe.Step(3);
        EXPECT_EQ(universe.LiveCells(), Shifted(count % 2 ? start : turned, 0, 0));
    }
}

TEST(Universe, TilesLeftBehindAreFreed)
{
    Universe universe;
    universe.Load(kGlider);
    const std::size_t start = universe.MemoryUsed();
    universe.Step(4000);   // a thousand cells along the diagonal
    EXPECT_EQ(universe.LiveCells(), Shifted(kGlider, 1000, 1000));
    EXPECT_LE(universe.MemoryUsed(), 9 * start);
}

TEST(Universe, GrowingPastTheBudgetStopsAtTheLastGenerationThatFits)
{
    Universe universe;
    universe.Load(kGosperGun);
    universe.SetMemoryBudget(40 * 1024);   // room for a few tiles only
    try {
        universe.Step(100000);
        FAIL() << "the stream of gliders fitted";
    } catch (const life::PatternTooLarge& error) {
        EXPECT_NE(std::string(error.what()).find("grown too large"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("40 KiB"), std::string::npos) << error.what();
    }
    const std::uint64_t reached = universe.Generation();
    EXPECT_GT(reached, 30u);
    EXPECT_LE(universe.MemoryUsed(), universe.MemoryBudget());
    ReferenceLife reference;
    for (const Cell& cell : kGosperGun)
        reference.Add(cell.X, cell.Y);
    reference.Step(static_cast<int>(reached));
    EXPECT_EQ(universe.LiveCells(), reference.Cells());
    // A larger budget lets it go on from there.
    universe.SetMemoryBudget(Universe::DefaultMemoryBudget);
    universe.Step(10);
    reference.Step(10);
    EXPECT_EQ(universe.LiveCells(), reference.Cells());
}

TEST(Universe, LoadPastTheBudgetKeepsWhatWasThere)
{
    Universe universe;
    universe.Load(kGlider);
    universe.SetMemoryBudget(10 * 1024);
    std::vector<Cell> scattered;
    for (int i = 0; i < 100; ++i)
        scattered.push_back({i * 1000, 0});
    EXPECT_THROW(universe.Load(scattered), life::PatternTooLarge);
    EXPECT_EQ(universe.LiveCells(), Shifted(kGlider, 0, 0));
}

// A soup beside a field of 80 x 80 blinkers, each in a tile of its own: a pattern with enough
// tiles to evolve at every step that its steps are shared among threads, yet quick to step.
std::vector<Cell> SoupBesideBlinkers(unsigned seed)
{
    std::vector<Cell> cells = Soup(0, 0, 1600, 1600, 0.35, seed);
    for (int column = 0; column < 80; ++column)
        for (int row = 0; row < 80; ++row)
            for (int x = 0; x < 3; ++x)
                cells.push_back({2000 + 64 * column + 30 + x, 64 * row + 31});
    return cells;
}

TEST(Universe, ThreadsGiveTheSameGenerations)
{
    const std::vector<Cell> cells = SoupBesideBlinkers(5);
    Universe alone;
    alone.SetThreadCount(1);
    alone.Load(cells);
    Universe shared;
    shared.SetThreadCount(4);
    shared.Load(cells);
    for (int i = 0; i < 3; ++i) {
        alone.Step(10);
        shared.Step(10);
        ASSERT_EQ(shared.LiveCells(), alone.LiveCells()) << "generation " << alone.Generation();
    }
}

// Universes stepped at once on several threads share the pool's threads: a step is helped by
// those that are free or goes on alone, and every universe still reaches the same generations.
TEST(Universe, UniversesSteppingAtOnceShareTheHelpers)
{
    const std::vector<Cell> cells = SoupBesideBlinkers(9);
    Universe alone;
    alone.SetThreadCount(1);
    alone.Load(cells);
    alone.Step(12);
    std::vector<std::unique_ptr<Universe>> universes;
    for (int i = 0; i < 3; ++i) {
        universes.push_back(std::make_unique<Universe>());
        universes.back()->SetThreadCount(4);
        universes.back()->Load(cells);
    }
    std::vector<std::thread> threads;
    for (auto& universe : universes)
        threads.emplace_back([&universe] {
            for (int i = 0; i < 12; ++i)
                universe->Step(1);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& universe : universes)
        EXPECT_EQ(universe->LiveCells(), alone.LiveCells());
}

}  // namespace

namespace {

// Every one of the 512 neighbourhoods in a 3 x 3 block of its own, the blocks 4 cells apart, so
// that each block's centre sees its block alone.
std::vector<Cell> EveryNeighbourhood()
{
    std::vector<Cell> cells;
    for (unsigned index = 0; index < 512; ++index)
        for (int bit = 0; bit < 9; ++bit)
            if (index >> bit & 1)
                cells.push_back({static_cast<std::int32_t>(index % 32 * 4 + bit % 3), static_cast<std::int32_t>(index / 32 * 4 + bit / 3)});
    return cells;
}

TEST(Universe, EveryShapeAloneGivesItsTransitions)
{
    // The engine tells each shape from the others of its count as the transition table does:
    // one rule per shape, for birth and for survival, on every neighbourhood, with one more
    // count (B1) so that the shape's count is not the rule's only one.
    const std::vector<Cell> cells = EveryNeighbourhood();
    std::vector<life::Rule> rules;
    for (int shape = 1; shape < life::ShapeCount - 1; ++shape) {
        rules.push_back({1 << 1, 0, std::uint64_t{1} << shape, 0, {}});
        rules.push_back({1 << 1, 0, 0, std::uint64_t{1} << shape, {}});
    }
    const life::InstructionSet usual = life::ActiveInstructionSet();
    for (const auto set : kInstructionSets) {
        if (!life::UseInstructionSet(set))
            continue;
        for (const life::Rule& rule : rules) {
            const life::Transitions table = life::TransitionTable(rule);
            Universe universe;
            universe.SetRule(rule);
            universe.Load(cells);
            universe.Step();
            life::CellRows rows;
            universe.ReadRect({0, 0, 128, 64}, rows);
            for (unsigned index = 0; index < 512; ++index)
                ASSERT_EQ(rows.At(index % 32 * 4 + 1, index / 32 * 4 + 1), table[index] == 1)
                    << life::RuleText(rule) << " neighbourhood " << index;
        }
    }
    life::UseInstructionSet(usual);
}

TEST(Universe, PatternsArePlacedOnAGridAsGollyPlacesThem)
{
    struct Case {
        const char* Rule;
        std::int64_t Width, Height;
        Cell TopLeft;
    };
    // As bgolly reads an RLE: centred when it fits, from the grid's corner when it does not.
    const Case cases[] = {
        {"B3/S23", 30, 20, {0, 0}},
        {"B3/S23:T72,48", 72, 48, {-36, -24}},
        {"B3/S23:P16,16", 3, 3, {-1, -1}},
        {"B3/S23:P4,1", 6, 1, {-2, 0}},
        {"B3/S23:P2,1", 3, 1, {-1, 0}},
        {"B3/S23:P1,1", 3, 1, {0, 0}},
        {"B3/S23:T0,68", 36, 9, {0, -4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(life::GridPlacement(life::ParseRule(c.Rule).Bounds, c.Width, c.Height), c.TopLeft) << c.Rule;
}

}  // namespace
