// Macrocell files: written and read back, read as Golly writes them, and refused when malformed.

#include "life/Macrocell.h"
#include "life/QuadUniverse.h"
#include "support/LifePatterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using life::Cell;
using life::QuadUniverse;

std::vector<Cell> CellsOf(const life::Macrocell& macrocell)
{
    QuadUniverse universe;
    universe.Load(macrocell.Pattern);
    return universe.LiveCells();
}

TEST(Macrocell, WritesTheGolly2StateForm)
{
    QuadUniverse universe;
    universe.SetRule(life::ParseRule("B36/S23"));
    universe.Load(Picture({".O.", "..O", "OOO"}));
    // The glider at (0..2, 0..2): rows 7 and 8 of a level-4 root, across its two eastern leaves.
    const std::string text = life::WriteMacrocell(universe);
    EXPECT_EQ(text, "[M2] (gridscribe)\n#R B36/S23\n$$$$$$$.*$\n..*$***$\n4 0 1 0 2\n");
}

TEST(Macrocell, RoundTripsPatternRuleAndGeneration)
{
    struct Case {
        const char* Rule;
        std::vector<Cell> Cells;
        std::uint64_t Generations;
    };
    const Case cases[] = {
        {"B3/S23", Soup(-300, 70, 120, 90, 0.4, 3), 700},
        {"B36/S23", Soup(1 << 30, -(1 << 29), 50, 50, 0.35, 4), 0},
        {"B3678/S34678", Soup(INT32_MAX - 60, INT32_MIN, 60, 60, 0.5, 5), 3},
        {"B3/S23", {}, 12},
    };
    for (const Case& c : cases) {
        QuadUniverse universe;
        universe.SetRule(life::ParseRule(c.Rule));
        universe.Load(c.Cells);
        universe.Step(c.Generations);
        const life::Macrocell read = life::ReadMacrocell(life::WriteMacrocell(universe));
        EXPECT_EQ(read.PatternRule, universe.CurrentRule());
        EXPECT_EQ(read.Pattern.Generation, c.Generations);
        EXPECT_EQ(CellsOf(read), universe.LiveCells()) << c.Rule;
    }
}

TEST(Macrocell, ReadsGollysFilesWithCellsWhereGollyPutsThem)
{
    struct Case {
        const char* Name;
        const char* Text;
        std::vector<Cell> Cells;
    };
    const Case cases[] = {
        {"the origin", "[M2] (golly 3.3)\n#R B3/S23\n$$$$$$$*$\n4 0 1 0 0\n", {{0, 0}}},
        {"south east", "[M2] (golly 3.3)\n#R B3/S23\n$$$$.....*$\n4 0 0 0 1\n", {{5, 5}}},
        {"comments, CRLF, a leaf alone", "[M2] (golly 2.0)\r\n#C a note\r\n#N name\r\n\r\n*......*$\r\n", {{-4, -3}, {3, -3}}},
        {"a level-5 root", "[M2]\n**$**$\n4 0 0 1 0\n5 0 0 0 2\n", {{0, 9}, {1, 9}, {0, 10}, {1, 10}}},
        {"no nodes", "[M2] (golly 3.3)\n#R B3/S23\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellsOf(life::ReadMacrocell(c.Text)), c.Cells) << c.Name;

    const life::Macrocell gun = life::ReadMacrocell("[M2]\n#R 23/36\n#G 36893488147419103232\n");
    EXPECT_EQ(gun.PatternRule, life::ParseRule("B36/S23"));
    EXPECT_EQ(life::DecimalText(gun.Pattern.Generation), "36893488147419103232");
}

TEST(Macrocell, HugeLevelsStayCheap)
{
    // A chain of nodes from a leaf up to a level: one cell at the north west corner of a square
    // 2^level cells a side, far outside the 32-bit window.
    const auto chain = [](int top) {
        std::string text = "[M2]\n*$\n";
        for (int level = 4; level <= top; ++level)
            text += std::to_string(level) + " " + std::to_string(level - 3) + " 0 0 0\n";
        return text;
    };
    QuadUniverse universe;
    universe.Load(life::ReadMacrocell(chain(life::MaxLevel - 2)).Pattern);
    EXPECT_EQ(universe.Population(), 1u);
    EXPECT_FALSE(universe.InWindow());
    EXPECT_EQ(universe.WideBoundingBox().Left, -(life::Int128{1} << (life::MaxLevel - 3)));
    universe.Step(1000);
    EXPECT_TRUE(universe.Empty());
    // At the top level there is no room to step: the plane ends there.
    universe.Load(life::ReadMacrocell(chain(life::MaxLevel)).Pattern);
    EXPECT_THROW(universe.Step(1), life::PatternTooLarge);
    EXPECT_EQ(universe.Population(), 1u);
    EXPECT_EQ(universe.Generation(), 0u);
}

TEST(Macrocell, MalformedFilesAreRefusedWithTheLine)
{
    struct Case {
        const char* Name;
        const char* Text;
        const char* Message;   // a part of the message
    };
    const Case cases[] = {
        {"empty text", "", "first line"},
        {"another format", "x = 3, y = 3\nbo$2bo$3o!\n", "first line"},
        {"a stray letter in a leaf", "[M2]\n..o$\n", "Line 2"},
        {"a leaf row of 9 cells", "[M2]\n.........*$\n", "larger than 8 x 8"},
        {"a leaf of 9 rows", "[M2]\n$$$$$$$$*$\n", "larger than 8 x 8"},
        {"a leaf row past 8 rows", "[M2]\n$$$$$$$$$\n", "larger than 8 x 8"},
        {"a child not yet read", "[M2]\n*$\n4 2 0 0 0\n", "not an earlier line"},
        {"a child of the wrong level", "[M2]\n*$\n4 1 0 0 0\n5 1 0 0 0\n", "level below"},
        {"a node below level 4 among 8 x 8 leaves", "[M2]\n*$\n3 0 0 0 0\n", "run from 4"},
        {"an 8 x 8 leaf among multi-state nodes", "[M2]\n1 0 1 0 0\n*$\n", "two-state leaf in a multi-state"},
        {"a state past 255", "[M2]\n1 0 256 0 0\n", "state 256"},
        {"a level 0", "[M2]\n0 0 0 0 0\n", "level 0"},
        {"a level past the highest", "[M2]\n101 0 0 0 0\n", "level 101"},
        {"a level too large to count", "[M2]\n99999999999999999999999 0 0 0 0\n", "neither a leaf nor a node"},
        {"a multi-state node", "[M2] (golly 3.3)\n#R WireWorld\n1 0 1 2 3\n", "multi-state"},
        {"a multi-state node, rule unnamed", "[M2]\n1 0 1 2 3\n2 1 0 0 0\n", "multi-state"},
        {"too few numbers", "[M2]\n4 0 0 0\n", "four children"},
        {"too many numbers", "[M2]\n4 0 0 0 0 0\n", "more than 5"},
        {"a negative child", "[M2]\n4 0 -1 0 0\n", "neither a leaf nor a node"},
        {"letters in a node", "[M2]\n4 0 x 0 0\n", "neither a leaf nor a node"},
        {"a rule table's name", "[M2]\n#R WireWorld\n", "WireWorld"},
        {"a rule not read", "[M2]\n#R B3/S23:Q7\n", "rule"},
        {"a generation in letters", "[M2]\n#G ten\n", "whole number"},
        {"a generation past 128 bits", "[M2]\n#G 999999999999999999999999999999999999999999\n", "too large"},
    };
    for (const Case& c : cases) {
        try {
            life::ReadMacrocell(c.Text);
            ADD_FAILURE() << c.Name << ": read";
        } catch (const life::MacrocellError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.Name << ": " << error.what();
        }
    }
}

TEST(Macrocell, ListsTheStateCellsOfEitherKind)
{
    // Golly's multi-state form: level-1 nodes give a 2 x 2 square's states; cells where Golly
    // puts them.
    const life::StateMacrocell generations = life::ReadStateMacrocell(
        "[M2] (golly 3.3)\n#R 345/2/4\n#G 7\n1 0 0 1 0\n1 0 0 2 0\n2 0 0 1 2\n1 3 0 0 0\n2 0 4 0 0\n3 0 3 0 5\n");
    EXPECT_TRUE(generations.MultiState);
    EXPECT_EQ(generations.RuleText, "345/2/4");
    EXPECT_EQ(generations.Generation, 7u);
    EXPECT_EQ(generations.Cells, (std::vector<life::StateCell>{{0, 0, 1}, {2, 0, 2}, {2, 1, 3}}));
    EXPECT_THROW(life::ReadMacrocell("[M2]\n1 0 0 1 0\n2 1 0 0 0\n"), life::MacrocellError);

    const life::StateMacrocell life = life::ReadStateMacrocell("[M2]\n#R B3/S23\n$$$$.....*$\n4 0 0 0 1\n");
    EXPECT_FALSE(life.MultiState);
    EXPECT_EQ(life.Cells, (std::vector<life::StateCell>{{5, 5, 1}}));

    // Too many to list, or too far out: refused, quickly, however large the tree.
    std::string huge = "[M2]\n********$********$********$********$********$********$********$********$\n";
    for (int level = 4; level <= 40; ++level)
        huge += std::to_string(level) + " " + std::to_string(level - 3) + " " + std::to_string(level - 3) + " " +
                std::to_string(level - 3) + " " + std::to_string(level - 3) + "\n";
    EXPECT_THROW(life::ReadStateMacrocell(huge, 1000), life::MacrocellError);
    std::string far = "[M2]\n*$\n";
    for (int level = 4; level <= 40; ++level)
        far += std::to_string(level) + " " + std::to_string(level - 3) + " 0 0 0\n";
    EXPECT_THROW(life::ReadStateMacrocell(far), life::MacrocellError);
}

}  // namespace
