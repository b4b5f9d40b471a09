// The identifier against facts from the literature (LifeWiki, checked with Golly), and against
// the reference stepper on random soups.

#include "life/Identify.h"
#include "life/Spaceships.h"
#include "support/LifePatterns.h"
#include "support/ReferenceLife.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace {

using life::Cell;
using life::Identity;
using life::PatternKind;

// Bounds of generations alone: a loaded machine (or a sanitizer build) must not turn a known
// answer into "unsettled" by running out of the default time.
life::IdentifyLimits Untimed(std::uint64_t generations = life::IdentifyLimits{}.Generations)
{
    life::IdentifyLimits limits;
    limits.Generations = generations;
    limits.Time = std::chrono::hours{1};
    return limits;
}

const life::Rule HighLife = life::ParseRule("B36/S23");

struct Known {
    const char* Name;
    std::vector<Cell> Cells;
    life::Rule Rule;
    std::string Caption;           // Describe's line, which carries the kind, period and speed
    std::int64_t Dx = 0, Dy = 0;
    std::int64_t Width = -1, Height = -1;         // -1: not checked
    std::int64_t PopulationMin = -1, PopulationMax = -1;
    double Heat = -1;
    std::int64_t Gliders = 0;      // gliders that fly off; -1: not counted
};

// Pictures of the literature's patterns; each fact below is LifeWiki's and Golly's. The
// methuselahs' populations are their published final ones less the gliders that fly off.
std::vector<Known> KnownPatterns()
{
    const auto glider = Picture({".O.", "..O", "OOO"});
    return {
        {"block", Picture({"OO", "OO"}), life::ConwayRule, "Still life", 0, 0, 2, 2, 4, 4, 0},
        {"beehive", Picture({".OO.", "O..O", ".OO."}), life::ConwayRule, "Still life", 0, 0, 4, 3, 6, 6, 0},
        {"loaf", Picture({".OO.", "O..O", ".O.O", "..O."}), life::ConwayRule, "Still life", 0, 0, 4, 4, 7, 7, 0},
        {"blinker", Picture({"OOO"}), life::ConwayRule, "Oscillator, period 2", 0, 0, 3, 3, 3, 3, 4},
        {"pulsar",
         Picture({"..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O", "O....O.O....O",
                  "..OOO...OOO..", ".............", "..OOO...OOO..", "O....O.O....O", "O....O.O....O",
                  "O....O.O....O", ".............", "..OOO...OOO.."}),
         life::ConwayRule, "Oscillator, period 3", 0, 0, 15, 15, 48, 72, 128.0 / 3},
        {"mold", Picture({"...OO.", "..O..O", "O..O.O", "....O.", "O.OO..", ".O...."}), life::ConwayRule,
         "Oscillator, period 4", 0, 0, 6, 6, 12, 14, -1},
        {"figure eight", Picture({"OOO...", "OOO...", "OOO...", "...OOO", "...OOO", "...OOO"}), life::ConwayRule,
         "Oscillator, period 8"},
        {"pentadecathlon", Picture({"..O....O..", "OO.OOOO.OO", "..O....O.."}), life::ConwayRule,
         "Oscillator, period 15", 0, 0, 16, 9, 12, 40, 22.4},
        {"glider", glider, life::ConwayRule, "Spaceship, c/4 diagonal, period 4", 1, 1, 3, 3, 5, 5, 4},
        {"lightweight spaceship", Picture({".O..O", "O....", "O...O", "OOOO."}), life::ConwayRule,
         "Spaceship, c/2 orthogonal, period 4", -2, 0, 5, 4, 9, 12, 11},
        {"middleweight spaceship", Picture({"...O..", ".O...O", "O.....", "O....O", "OOOOO."}), life::ConwayRule,
         "Spaceship, c/2 orthogonal, period 4", -2, 0, 6, 5, 11, 15, 15},
        {"heavyweight spaceship", Picture({"...OO..", ".O....O", "O......", "O.....O", "OOOOOO."}), life::ConwayRule,
         "Spaceship, c/2 orthogonal, period 4", -2, 0, 7, 5, 13, 18, 19},
        // HighLife's replicator pushed by a blinker: a ship of B36/S23 alone.
        {"replicator and blinker", Picture({".......O.....", "..OOO...O....", ".O...........", ".O...........",
                                            ".O..O..O.....", ".......O.....", ".......O....O", "O...OOO.....O",
                                            ".O..........O"}),
         HighLife, "Spaceship, c/6 diagonal, period 48", -8, -8, 13, 9},
        {"glider in HighLife", glider, HighLife, "Spaceship, c/4 diagonal, period 4", 1, 1},
        {"R-pentomino", Picture({".OO", "OO.", ".O."}), life::ConwayRule, "Settles at generation 1103 into period 2",
         0, 0, -1, -1, 116 - 6 * 5, 116 - 6 * 5, 4 * 4, 6},
        {"acorn", Picture({".O.....", "...O...", "OO..OOO"}), life::ConwayRule,
         "Settles at generation 5206 into period 2", 0, 0, -1, -1, 633 - 13 * 5, 633 - 13 * 5, -1, 13},
        {"diehard", Picture({"......O.", "OO......", ".O...OOO"}), life::ConwayRule, "Dies at generation 130"},
        {"Gosper glider gun",
         Picture({"........................O...........", "......................O.O...........",
                  "............OO......OO............OO", "...........O...O....OO............OO",
                  "OO........O.....O...OO..............", "OO........O...O.OO....O.O...........",
                  "..........O.....O.......O...........", "...........O...O....................",
                  "............OO......................"}),
         life::ConwayRule, "Gun, period 30, emits gliders", 0, 0, -1, -1, -1, -1, -1, -1},
        {"Puffer 1",
         Picture({".OOO......O.....O......OOO.", "O..O.....OOO...OOO.....O..O", "...O....OO.O...O.OO....O...",
                  "...O...................O...", "...O..O.............O..O...", "...O..OO...........OO..O...",
                  "..O...OO...........OO...O.."}),
         life::ConwayRule, "Puffer, c/2 orthogonal, period 128, emits debris", 0, -64},
        {"two gliders flying apart", [&] {
             std::vector<Cell> cells = Picture({"OOO", "O..", ".O."});
             for (const Cell& cell : glider)
                 cells.push_back({cell.X + 20, cell.Y + 20});
             return cells;
         }(),
         life::ConwayRule, "Settles at generation 0, leaving only spaceships", 0, 0, 0, 0, 0, 0, 0, 2},
        {"nothing", {}, life::ConwayRule, "Empty"},
    };
}

TEST(Identify, KnownPatternsAsTheLiteratureDescribesThem)
{
    for (const Known& known : KnownPatterns()) {
        SCOPED_TRACE(known.Name);
        const Identity identity = life::Identify(known.Cells, known.Rule, Untimed());
        EXPECT_EQ(life::Describe(identity), known.Caption);
        EXPECT_EQ(identity.Rule, life::RuleText(known.Rule));
        EXPECT_EQ(identity.Dx, known.Dx);
        EXPECT_EQ(identity.Dy, known.Dy);
        if (known.Width >= 0) {
            EXPECT_EQ(identity.Box.Width, known.Width);
            EXPECT_EQ(identity.Box.Height, known.Height);
        }
        if (known.PopulationMin >= 0) {
            EXPECT_EQ(identity.PopulationMin, static_cast<std::uint64_t>(known.PopulationMin));
            EXPECT_EQ(identity.PopulationMax, static_cast<std::uint64_t>(known.PopulationMax));
        }
        if (known.Heat >= 0) {
            EXPECT_NEAR(identity.Heat, known.Heat, 1e-9);
        }
        if (known.Gliders >= 0) {
            EXPECT_EQ(identity.Escapes.size(), static_cast<std::size_t>(known.Gliders));
        }
        for (const life::Escape& escape : identity.Escapes) {
            EXPECT_EQ(escape.Name, "glider");
            EXPECT_EQ(escape.Period, 4u);
            EXPECT_EQ(std::abs(escape.Dx), 1);
            EXPECT_EQ(std::abs(escape.Dy), 1);
        }
    }
}

TEST(Identify, AShipOfOneRuleIsNoneInAnother)
{
    const std::vector<Known> known = KnownPatterns();
    const auto ship = std::find_if(known.begin(), known.end(),
                                   [](const Known& k) { return std::string(k.Name) == "replicator and blinker"; });
    ASSERT_NE(ship, known.end());
    const std::vector<Cell>& replicatorAndBlinker = ship->Cells;
    ASSERT_EQ(life::Describe(life::Identify(replicatorAndBlinker, HighLife, Untimed())), "Spaceship, c/6 diagonal, period 48");
    EXPECT_NE(life::Identify(replicatorAndBlinker, life::ConwayRule, Untimed()).Kind, PatternKind::Spaceship);
}

TEST(Identify, SpeedsAreWrittenAsTheLiteratureWritesThem)
{
    const struct {
        std::int64_t Dx, Dy;
        std::uint64_t Period;
        const char* Text;
    } cases[] = {
        {1, 1, 4, "c/4 diagonal"},
        {-2, 0, 4, "c/2 orthogonal"},
        {0, 2, 5, "2c/5 orthogonal"},
        {3, 0, 7, "3c/7 orthogonal"},
        {1, 0, 1, "c orthogonal"},
        {-8, -8, 48, "c/6 diagonal"},
        {2, 1, 6, "(2,1)c/6 oblique"},
        {-1, 2, 6, "(2,1)c/6 oblique"},
        {4, 2, 12, "(2,1)c/6 oblique"},
        {0, 0, 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(life::SpeedText(c.Dx, c.Dy, c.Period), c.Text) << c.Dx << "," << c.Dy << " per " << c.Period;
}

TEST(Identify, CommonShipsAreNamedInEveryPhaseAndOrientation)
{
    life::Universe universe;
    universe.Load(Picture({"...OO..", ".O....O", "O......", "O.....O", "OOOOOO."}));
    for (int phase = 0; phase < 4; ++phase, universe.Step()) {
        std::vector<Cell> turned;
        for (const Cell& cell : universe.LiveCells())
            turned.push_back({-cell.Y, cell.X});
        EXPECT_EQ(life::SpaceshipName(turned), "heavyweight spaceship") << "phase " << phase;
    }
    EXPECT_EQ(life::SpaceshipName(Picture({"OO", "OO"})), "");
}

TEST(Identify, BoundsStopTheRun)
{
    const auto rPentomino = Picture({".OO", "OO.", ".O."});
    life::IdentifyLimits generations;
    generations.Generations = 500;
    const Identity short_ = life::Identify(rPentomino, life::ConwayRule, generations);
    EXPECT_EQ(short_.Kind, PatternKind::Unsettled);
    EXPECT_EQ(short_.Stopped, life::StopReason::Generations);
    EXPECT_EQ(life::Describe(short_), "Unsettled after 500 generations");

    life::IdentifyLimits time;
    time.Time = std::chrono::milliseconds(0);
    EXPECT_EQ(life::Identify(rPentomino, life::ConwayRule, time).Stopped, life::StopReason::Time);

    life::IdentifyLimits memory;
    memory.MemoryBudget = 1024;
    EXPECT_EQ(life::Identify(rPentomino, life::ConwayRule, memory).Stopped, life::StopReason::Memory);

    std::stop_source stop;
    stop.request_stop();
    const Identity stopped = life::Identify(rPentomino, life::ConwayRule, {}, stop.get_token());
    EXPECT_EQ(stopped.Stopped, life::StopReason::Cancelled);
    EXPECT_EQ(life::Describe(stopped), "Stopped after 0 generations");
}

// ---- Against the reference stepper ----

std::vector<Cell> Moved(std::vector<Cell> cells, std::int64_t dx, std::int64_t dy)
{
    for (Cell& cell : cells)
        cell = {static_cast<std::int32_t>(cell.X + dx), static_cast<std::int32_t>(cell.Y + dy)};
    return cells;
}

std::vector<Cell> Inside(const std::vector<Cell>& cells, const life::Rect& box)
{
    std::vector<Cell> inside;
    for (const Cell& cell : cells)
        if (cell.X >= box.Left && cell.X < box.Left + box.Width && cell.Y >= box.Top && cell.Y < box.Top + box.Height)
            inside.push_back(cell);
    return inside;
}

// Each soup's identity, checked by plain stepping: a pattern said to be periodic from generation
// g with period p and displacement d is, and is not from g - 1 on; no shorter period holds; its
// population ranges as said; one said to die is empty at that generation and not before. Where
// ships flew off, what is left in the box of the remainder repeats once they have gone.
TEST(Identify, SoupsAgreeWithPlainStepping)
{
    int periodic = 0, died = 0, lostShips = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Cell> soup = Soup(0, 0, 8, 8, 0.4, seed);
        const Identity identity = life::Identify(soup, life::ConwayRule, Untimed(3000));
        ReferenceLife reference;
        for (const Cell& cell : soup)
            reference.Add(cell.X, cell.Y);
        std::vector<std::vector<Cell>> history{reference.Cells()};
        const auto at = [&](std::uint64_t t) -> const std::vector<Cell>& {
            while (history.size() <= t) {
                reference.Step();
                history.push_back(reference.Cells());
            }
            return history[t];
        };
        switch (identity.Kind) {
        case PatternKind::Empty:
            EXPECT_TRUE(soup.empty());
            break;
        case PatternKind::Dies:
            ++died;
            EXPECT_TRUE(at(identity.DiesAt).empty());
            EXPECT_FALSE(at(identity.DiesAt - 1).empty());
            break;
        case PatternKind::StillLife:
        case PatternKind::Oscillator:
        case PatternKind::Spaceship:
        case PatternKind::Settles: {
            const std::uint64_t g = identity.SettlesAt, p = identity.Period;
            if (!identity.Escapes.empty()) {
                ++lostShips;
                const std::uint64_t later = identity.Generations + 400;
                EXPECT_EQ(Inside(at(later + p), identity.Box), Inside(at(later), identity.Box));
                break;
            }
            ++periodic;
            EXPECT_EQ(at(g + p), Moved(at(g), identity.Dx, identity.Dy));
            if (g > 0) {
                EXPECT_NE(at(g - 1 + p), Moved(at(g - 1), identity.Dx, identity.Dy));
            }
            for (std::uint64_t q = 1; q < p; ++q) {
                const std::vector<Cell>& later = at(g + q);
                const bool repeats = later.size() == at(g).size() &&
                                     Moved(later, at(g)[0].X - later[0].X, at(g)[0].Y - later[0].Y) == at(g);
                EXPECT_FALSE(repeats) << "period " << q;
            }
            std::uint64_t least = UINT64_MAX, most = 0;
            for (std::uint64_t t = g; t < g + p; ++t) {
                least = std::min<std::uint64_t>(least, at(t).size());
                most = std::max<std::uint64_t>(most, at(t).size());
            }
            EXPECT_EQ(identity.PopulationMin, least);
            EXPECT_EQ(identity.PopulationMax, most);
            break;
        }
        case PatternKind::Unsettled:
            // A soup may take longer than the bound to settle.
            EXPECT_EQ(identity.Stopped, life::StopReason::Generations);
            break;
        default:
            ADD_FAILURE() << life::Describe(identity);
        }
    }
    // The soups cover each way of ending.
    EXPECT_GT(periodic, 10);
    EXPECT_GT(died, 0);
    EXPECT_GT(lostShips, 0);
}

}  // namespace
