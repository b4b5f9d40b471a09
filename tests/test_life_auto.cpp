// The engine choice and the universe that follows it: the same generations whichever engine runs
// them, and the engine each kind of pattern gets.

#include "life/AutoUniverse.h"
#include "life/EngineChoice.h"
#include "support/LifePatterns.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using life::Engine;

const std::vector<life::Cell> kGosperGun = GosperGun();

TEST(EngineChoice, FollowsCountPopulationAndRepetition)
{
    struct Case {
        const char* Name;
        life::EngineFacts Facts;
        Engine Expected;
    };
    const Case cases[] = {
        {"a soup for a thousand generations", {Engine::Tiles, 367000, 1000, true, 0}, Engine::Tiles},
        {"a soup for a hundred thousand", {Engine::Tiles, 367000, 100000, true, 0}, Engine::Tiles},
        {"a soup for ten million", {Engine::Tiles, 367000, 10000000, true, 0}, Engine::Quadtree},
        {"a gun for a million", {Engine::Tiles, 36, 1000000, true, 0}, Engine::Quadtree},
        {"a gun for a few generations", {Engine::Tiles, 36, 100, true, 0}, Engine::Tiles},
        {"cells off the 32-bit plane", {Engine::Quadtree, 5, 1, false, 8}, Engine::Quadtree},
        {"more cells than the tiles take", {Engine::Quadtree, life::TileCellLimit + 1, 1, true, 1000000}, Engine::Quadtree},
        {"a metapixel for ten thousand", {Engine::Quadtree, 7400000, 10000, true, 60000}, Engine::Quadtree},
        {"a metapixel a generation at a time", {Engine::Quadtree, 7400000, 1, true, 60000}, Engine::Quadtree},
        {"a chaotic quadtree pattern for a few", {Engine::Quadtree, 40000, 10, true, 20000}, Engine::Tiles},
    };
    for (const Case& c : cases)
        EXPECT_EQ(life::ChooseEngine(c.Facts), c.Expected) << c.Name;
}

TEST(AutoUniverse, GivesTheTilesGenerationsAcrossChangesOfEngine)
{
    life::AutoUniverse automatic;
    life::Universe tiles;
    automatic.Load(kGosperGun);
    tiles.Load(kGosperGun);
    // Long runs go to the quadtree, a short one back to the tiles, but once the gun's stream of
    // gliders repeats enough the quadtree keeps it; the generation is carried.
    const std::pair<std::uint64_t, Engine> steps[] = {
        {5000, Engine::Quadtree}, {3, Engine::Tiles}, {20000, Engine::Quadtree}, {2, Engine::Quadtree}};
    for (const auto& [count, engine] : steps) {
        automatic.Step(count);
        tiles.Step(count);
        EXPECT_EQ(automatic.ActiveEngine(), engine);
        EXPECT_EQ(automatic.Generation(), tiles.Generation());
        EXPECT_EQ(automatic.LiveCells(), tiles.LiveCells());
        EXPECT_EQ(automatic.BoundingBox(), tiles.BoundingBox());
        EXPECT_EQ(automatic.PopulationText(), std::to_string(tiles.Population()));
    }
    automatic.UseEngine(Engine::Quadtree);
    EXPECT_EQ(automatic.ActiveEngine(), Engine::Quadtree);
    EXPECT_EQ(automatic.GenerationText(), std::to_string(tiles.Generation()));
    EXPECT_EQ(automatic.LiveCells(), tiles.LiveCells());
}

TEST(AutoUniverse, SoupStaysOnTheTilesAndGunGoesToTheQuadtree)
{
    life::AutoUniverse universe;
    universe.Load(Soup(0, 0, 256, 256, 0.35, 1));
    universe.Step(1000);
    EXPECT_EQ(universe.ActiveEngine(), Engine::Tiles);
    universe.Load(kGosperGun);
    universe.Step(1000000000000);
    EXPECT_EQ(universe.ActiveEngine(), Engine::Quadtree);
    EXPECT_EQ(universe.PopulationText(), "166666666713");
}

// An isotropic rule runs on the quadtree as on the tiles; a B0 rule and a bounded grid, which the
// quadtree does not run, keep the cells on the tiles however long the step.
TEST(AutoUniverse, RulesOfEveryFamilyGoWhereTheyRun)
{
    const std::vector<life::Cell> soup = Soup(0, 0, 8, 8, 0.4, 3);
    const struct {
        const char* rule;
        Engine engine;
    } cases[] = {{"B3/S2-i34q", Engine::Quadtree}, {"B0125678/S0125", Engine::Tiles}, {"B3/S23:T64,64", Engine::Tiles}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const life::Rule rule = life::ParseRule(c.rule);
        life::AutoUniverse automatic;
        life::Universe tiles;
        automatic.SetRule(rule);
        tiles.SetRule(rule);
        automatic.Load(soup);
        tiles.Load(soup);
        automatic.Step(5000);
        tiles.Step(5000);
        EXPECT_EQ(automatic.ActiveEngine(), c.engine);
        EXPECT_EQ(automatic.LiveCells(), tiles.LiveCells());
        if (c.engine == Engine::Tiles) {
            EXPECT_THROW(automatic.UseEngine(Engine::Quadtree), life::RuleError);
        }
    }
}

TEST(AutoUniverse, RestoreReturnsToTheEngineAndGenerationSaved)
{
    life::AutoUniverse universe;
    universe.Load(kGosperGun);
    universe.Step(10);
    const life::AutoUniverse::Snapshot onTiles = universe.Save();
    const std::vector<life::Cell> at10 = universe.LiveCells();
    universe.Step(100000);
    const life::AutoUniverse::Snapshot onQuadtree = universe.Save();
    const std::vector<life::Cell> at100010 = universe.LiveCells();
    universe.Restore(onTiles);
    EXPECT_EQ(universe.ActiveEngine(), Engine::Tiles);
    EXPECT_EQ(universe.Generation(), 10u);
    EXPECT_EQ(universe.LiveCells(), at10);
    universe.Restore(onQuadtree);
    EXPECT_EQ(universe.ActiveEngine(), Engine::Quadtree);
    EXPECT_EQ(onQuadtree.Generation(), 100010u);
    EXPECT_EQ(universe.Generation(), 100010u);
    EXPECT_EQ(universe.LiveCells(), at100010);
}

}  // namespace
