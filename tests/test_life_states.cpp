// The multi-state rule families: reading their rule texts, known patterns of each family, the
// engines against the plain reference stepper, and the universe's members.

#include "life/Kernel.h"
#include "life/Rule.h"
#include "life/StateRule.h"
#include "life/StateUniverse.h"
#include "tests/support/ReferenceStates.h"
#include "tests/support/Refusal.h"
#include "tests/support/StatePatterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks multi-state cellular automaton rules from their texts up to the running engine. Tables of
// rule texts, joined edges, known patterns and soups drive most of the tests, and hand-written
// cases cover loading, rule changes, snapshots, rectangle reads and the memory budget. A rule text
// is parsed into a rule, the rule is set on a universe, cells are loaded and stepped, and the live
// cells are compared with a drawn picture or with a slow reference stepper given the same soup.
// Cell lists are compared as they come, so both sides must be ordered by row and then by column.
life::StateRule RuleOf(const char* text)
{
    // The text must belong to a multi-state family. ParseStateRule gives an empty optional for
    // other families, which must not be dereferenced, and it throws RuleError for a text it
    // refuses.
    return *life::ParseStateRule(text);
}

// --- Rule texts ---

struct RuleCase {
    // Becomes the end of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* Name;
    const char* Text;
    const char* Canonical;   // nullptr: refused
    // Read only when Canonical is null; the rows of accepted texts leave it null.
    const char* Message;     // a part of the refusal's message
};

// Named apart from the StateRule suite below, because GoogleTest does not let TEST and TEST_P
// share one suite.
class StateRules : public testing::TestWithParam<RuleCase> {};

// The Canonical field picks the path: a row with one must parse and print as that text, while a
// row without one must throw a RuleError whose message contains the given part.
TEST_P(StateRules, ReadAsExpected)
{
    const RuleCase& c = GetParam();
    if (c.Canonical) {
        // Tested with ASSERT_TRUE before it is dereferenced, since an empty optional here means
        // the text was taken for another family's.
        const std::optional<life::StateRule> rule = life::ParseStateRule(c.Text);
        ASSERT_TRUE(rule);
        EXPECT_EQ(life::StateRuleText(*rule), c.Canonical);
        EXPECT_EQ(life::ParseStateRule(c.Canonical), rule) << "the canonical text reads back as the same rule";
        return;
    }
    // Refusal is by exception and not by an empty optional, so the parse runs inside a lambda and
    // its result is dropped.
    EXPECT_TRUE(Refuses<life::RuleError>([&] { life::ParseStateRule(c.Text); }, c.Message));
}

// Some canonical texts hold derived numbers. A shift of -12 on a side of 8 is reduced to -4, as a
// whole turn changes nothing. With five plain numbers the first is the range, then come the birth
// limits and the survival limits, so 1,3,3,3,4 gives B3..3 and S3..4. A range of 5 raises a grid
// size of 0 to 10. Among the refusals, range 2 has 5 x 5 - 1 = 24 Moore cells without the middle,
// and its circle has 25 less the 4 corners, which is 21.
const RuleCase kRuleCases[] = {
    {"GenerationsSurvivalBirthStates", "345/2/4", "345/2/4", nullptr},
    {"GenerationsNoSurvival", "/2/3", "/2/3", nullptr},
    {"GenerationsDigitsSorted", "321/3/4", "123/3/4", nullptr},
    {"GenerationsLetteredBirthFirst", "B2/S/C3", "/2/3", nullptr},
    {"GenerationsLetteredSurvivalFirst", "s345/b2/g4", "345/2/4", nullptr},
    {"GenerationsLetteredBareStates", "B3/S23/3", "23/3/3", nullptr},
    {"GenerationsLeadingZeroStates", "23/3/04", "23/3/4", nullptr},
    {"GenerationsTwoStatesIsLife", "23/3/2", "23/3/2", nullptr},
    {"GenerationsMostStates", "3/3/256", "3/3/256", nullptr},
    {"GenerationsVonNeumann", "/1/3v", "/1/3V", nullptr},
    {"GenerationsHexagonal", "24/35/6H", "24/35/6H", nullptr},
    {"GenerationsTorus", "/2/3:t10,8", "/2/3:T10,8", nullptr},
    {"GenerationsSquareGrid", "3/3/3:T5", "3/3/3:T5,5", nullptr},
    {"GenerationsTube", "/2/3:T,10", "/2/3:T0,10", nullptr},
    {"GenerationsSizelessGridIsUnbounded", "/2/3:P0,0", "/2/3", nullptr},
    {"GenerationsTorusShiftedAcross", "/2/3:T10+1,10", "/2/3:T10+1,10", nullptr},
    {"GenerationsTorusShiftKeptWithinTheSide", "/2/3:t10,8-12", "/2/3:T10,8-4", nullptr},
    {"GenerationsKleinBottle", "/2/3:K10*,8", "/2/3:K10*,8", nullptr},
    {"GenerationsKleinBottleEveryShiftIsOne", "/2/3:k10,8*-3", "/2/3:K10,8*+1", nullptr},
    {"GenerationsLargestGrid", "/2/3:T2000000001,1", "/2/3:T2000000000,1", nullptr},
    {"NamedBriansBrain", "Brian's Brain", "/2/3", nullptr},
    {"NamedStarWars", "star wars", "345/2/4", nullptr},
    {"LifeHistory", "LifeHistory", "LifeHistory", nullptr},
    {"LifeHistoryAnyCaseOnATorus", "lifehistory:T40,30", "LifeHistory:T40,30", nullptr},
    {"LifeHistoryCrossSurface", "LifeHistory:c40,20", "LifeHistory:C40,20", nullptr},
    {"LifeHistorySphere", "LifeHistory:S30", "LifeHistory:S30", nullptr},
    {"LargerThanLifeBosco", "R5,C0,M1,S34..58,B34..45,NM", "R5,C0,M1,S34..58,B34..45,NM", nullptr},
    {"LargerThanLifeTwoStatesWrittenC0", "R5,C2,M1,S34..58,B34..45,NM", "R5,C0,M1,S34..58,B34..45,NM", nullptr},
    {"LargerThanLifeVonNeumannDecay", "R3,C4,M0,S6..14,B7..11,NN", "R3,C4,M0,S6..14,B7..11,NN", nullptr},
    {"LargerThanLifeCircular", "R2,C0,M1,S1..21,B1..21,NC", "R2,C0,M1,S1..21,B1..21,NC", nullptr},
    {"LargerThanLifeFiveNumbers", "1,3,3,3,4", "R1,C0,M1,S3..4,B3..3,NM", nullptr},
    {"LargerThanLifeTrailingComma", "R5,C0,M1,S34..58,B34..45,NM,", "R5,C0,M1,S34..58,B34..45,NM", nullptr},
    {"LargerThanLifeGridRaisedToTwiceTheRange", "R5,C0,M1,S34..58,B34..45,NM:T0,400",
     "R5,C0,M1,S34..58,B34..45,NM:T10,400", nullptr},
    {"LargerThanLifeBirthOnNothingBounded", "R2,C0,M0,S1..4,B0..3,NM:P25,30", "R2,C0,M0,S1..4,B0..3,NM:P25,30", nullptr},
    {"LargerThanLifeLargestRange", "R500,C0,M1,S34..58,B34..45,NM", "R500,C0,M1,S34..58,B34..45,NM", nullptr},

    {"GenerationsOneState", "/2/1", nullptr, "at least 2 states"},
    {"GenerationsTooManyStates", "3/3/257", nullptr, "at most 256 states"},
    {"GenerationsNoStates", "23/3/", nullptr, "number of states"},
    {"GenerationsBirthOnNothing", "/0/3", nullptr, "B0"},
    {"GenerationsCountBeyondNeighbourhood", "/5/3V", nullptr, "more than the 4"},
    {"GenerationsNonTotalistic", "/2-a/3", nullptr, "non-totalistic"},
    {"GenerationsLetteredNonTotalistic", "B2a/S12/C5", nullptr, "non-totalistic"},
    {"GenerationsMap", "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA/3",
     nullptr, "MAP"},
    {"GenerationsKleinBottleUntwisted", "/2/3:K10,10", nullptr, "one pair of twisted edges"},
    {"GenerationsKleinBottleShiftOnOddSide", "/2/3:K9*+1,10", nullptr, "even number"},
    {"GenerationsKleinBottleShiftOnStraightEdges", "/2/3:K10*,10+1", nullptr, "twisted edges only"},
    {"GenerationsTorusShiftedBothWays", "/2/3:T10+1,10+1", nullptr, "one pair of edges only"},
    {"GenerationsTubeShifted", "/2/3:T0+1,10", nullptr, "both sizes"},
    {"GenerationsPlaneTwisted", "/2/3:P10*,10", nullptr, "not joined"},
    {"GenerationsShiftWithoutDigits", "/2/3:T10+,10", nullptr, "+5 or -5"},
    {"GenerationsUnknownGrid", "/2/3:X", nullptr, "cannot be read"},
    {"GenerationsJunkAfterGrid", "/2/3:T10,10x", nullptr, "cannot be read"},
    {"LifeHistorySphereNotSquare", "LifeHistory:S30,20", nullptr, "as wide as it is high"},
    {"LifeHistoryCrossSurfaceSizeless", "LifeHistory:C0,20", nullptr, "both sizes"},
    {"LargerThanLifeRangeZero", "R0,C0,M1,S0..1,B1..1,NM", nullptr, "from 1 to 500"},
    {"LargerThanLifeRangeTooLarge", "R501,C0,M1,S34..58,B34..45,NM", nullptr, "from 1 to 500"},
    {"LargerThanLifeTooManyStates", "R1,C257,M1,S2..3,B3..3,NM", nullptr, "0 to 256"},
    {"LargerThanLifeMiddleNotBinary", "R5,C0,M2,S34..58,B34..45,NM", nullptr, "0 or 1"},
    {"LargerThanLifeLimitsReversed", "R5,C0,M1,S58..34,B34..45,NM", nullptr, "at most its upper"},
    {"LargerThanLifeLimitBeyondMooreWithoutMiddle", "R2,C0,M0,S1..25,B1..24,NM", nullptr, "the 24 cells"},
    {"LargerThanLifeLimitBeyondCircle", "R2,C0,M1,S1..22,B1..21,NC", nullptr, "the 21 cells"},
    {"LargerThanLifeUnknownNeighbourhood", "R5,C0,M1,S34..58,B34..45,NX", nullptr, "NM (Moore)"},
    {"LargerThanLifeFieldsOutOfOrder", "R5,M1,C0,S34..58,B34..45,NM", nullptr, "cannot be read"},
    {"LargerThanLifeBirthOnNothingUnbounded", "R5,C0,M1,S34..58,B0..45,NM", nullptr, "needs a bounded grid"},
    {"LargerThanLifeGridTooLarge", "R5,C0,M1,S34..58,B34..45,NM:T100000,100000", nullptr, "100 million"},
    {"LargerThanLifeShiftedTorus", "R5,C0,M1,S34..58,B34..45,NM:T100+1,100", nullptr, "shifted"},
};

INSTANTIATE_TEST_SUITE_P(StateRule, StateRules, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.Name); });

TEST(StateRule, TextsOfOtherFamiliesAreNone)
{
    // These give an empty optional instead of throwing, so a caller can try another family's
    // parser next. 23/3 lacks the third part that makes 23/3/2 a Generations rule.
    for (const char* text : {"B3/S23", "23/3", "B36/S23:T100,100", "Life", "WireWorld", ""})
        EXPECT_FALSE(life::ParseStateRule(text)) << text;
}

TEST(StateRule, PatternsAreCentredOnAGridTheyFit)
{
    // A pattern that fits starts at minus half its own size, rounded towards zero: 4 x 3 starts at
    // -2, -1. One that fills the 10 x 8 grid therefore starts at the grid's own corner, -5, -4.
    const life::BoundedGrid torus = std::get<life::GenerationsRule>(RuleOf("/2/3:T10,8")).Grid;
    EXPECT_EQ(life::PatternPlace(torus, 4, 3), (life::GridPlace{-2, -1}));
    EXPECT_EQ(life::PatternPlace(torus, 10, 8), (life::GridPlace{-5, -4}));
    // Too wide: at the grid's top left corner, both ways.
    EXPECT_EQ(life::PatternPlace(torus, 11, 1), (life::GridPlace{-5, -4}));
    // A size of 0 leaves that direction unbounded, so a width of 100 fits and is centred at -50,
    // while a height of 12 exceeds 8 and starts at the grid's top row, -4.
    const life::BoundedGrid tube = std::get<life::GenerationsRule>(RuleOf("/2/3:P0,8")).Grid;
    EXPECT_EQ(life::PatternPlace(tube, 100, 12), (life::GridPlace{-50, -4}));
}

// --- Joined edges ---

// Golly's diagrams of how each kind of grid joins its edges: a small grid, its cells lettered
// A, B, C, ... row by row, in the ring of the cells just beyond its edges and corners that show
// the grid's cells.
struct JoinCase {
    // Written without the leading colon, which the printed form puts back.
    const char* Suffix;
    // Holds the grid's height plus 2 strings, each as long as the grid's width plus 2. The cell at
    // the grid's top left is therefore character 1 of string 1.
    std::vector<const char*> Rows;   // from the row above the grid to the row below it
};

const JoinCase kJoinCases[] = {
    {"T4,3", {"LIJKLI", "DABCDA", "HEFGHE", "LIJKLI", "DABCDA"}},
    {"T4+1,3", {"KLIJKL", "DABCDA", "HEFGHE", "LIJKLI", "ABCDAB"}},
    {"T4,3+1", {"HIJKLA", "LABCDE", "DEFGHI", "HIJKLA", "LABCDE"}},
    {"K4*,3", {"ILKJIL", "DABCDA", "HEFGHE", "LIJKLI", "ADCBAD"}},
    {"K4,3*", {"DIJKLA", "LABCDI", "HEFGHE", "DIJKLA", "LABCDI"}},
    {"K4*+1,3", {"JILKJI", "DABCDA", "HEFGHE", "LIJKLI", "BADCBA"}},
    {"K3,4*+1", {"FJKLD", "CABCA", "LDEFJ", "IGHIG", "FJKLD", "CABCA"}},
    {"C4,3", {"ALKJID", "LABCDI", "HEFGHE", "DIJKLA", "IDCBAL"}},
    {"S3", {"AADGC", "AABCG", "BDEFH", "CGHII", "GCFII"}},
};

TEST(BoundedGrid, JoinsEdgesAsGollyDraws)
{
    for (const JoinCase& c : kJoinCases) {
        const life::BoundedGrid grid = life::ParseBoundedGrid(c.Suffix, c.Suffix);
        EXPECT_EQ(life::BoundedGridText(grid), std::string(":") + c.Suffix);
        const auto width = static_cast<std::int64_t>(grid.Width);
        // Both loops run from -1 up to and including the size, to take in the ring of cells just
        // outside the grid as well as the grid itself.
        for (std::int64_t row = -1; row <= grid.Height; ++row)
            for (std::int64_t column = -1; column <= width; ++column) {
                // The added 1 turns a grid position into a place in the picture. For T4,3 at
                // column -1, row 0 this reads string 1, character 0, which is D or 3.
                const int letter = c.Rows[static_cast<std::size_t>(row + 1)][column + 1] - 'A';
                // The letter's number is split by the width into column and row, counted from the
                // grid's top left corner: D is 3, so column 3, row 0, and K is 10, so column 2,
                // row 2.
                EXPECT_EQ(life::JoinedCell(grid, column, row), (life::GridCell{letter % width, letter / width}))
                    << c.Suffix << " at column " << column << ", row " << row;
            }
    }
}

// --- Known patterns ---

std::vector<life::StateCell> Evolve(const char* rule, const std::vector<life::StateCell>& cells, std::uint64_t generations)
{
    life::StateUniverse universe;
    // The rule goes in before the cells, because Load refuses states the current rule lacks and
    // drops cells beyond its grid. Star Wars cells in state 3 would be refused under the rule a
    // new universe starts with.
    universe.SetRule(RuleOf(rule));
    universe.Load(cells);
    universe.Step(generations);
    return universe.LiveCells();
}

struct KnownCase {
    const char* Name;
    const char* Rule;
    // Drawn with StatePicture: a digit is a cell's state and a dot is a dead cell. The picture's
    // top left is at the origin unless two offsets, across and down, follow it.
    std::vector<life::StateCell> Start;
    std::uint64_t Generations;
    std::vector<life::StateCell> Result;
};

// Takes its cases from kKnownCases; each test starts a universe of its own through Evolve.
class KnownPatterns : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownPatterns, EvolveAsKnown)
{
    const KnownCase& c = GetParam();
    EXPECT_EQ(Evolve(c.Rule, c.Start, c.Generations), c.Result);
}

// On the Klein bottle column x comes back as -1 - x, so columns 0 and 1 land on -1 and -2 and the
// picture starts at -2. The plane and torus cases of birth on nothing give the same square for
// different reasons: in the 6 x 6 plane the outer ring dies for want of eight neighbours, leaving
// columns -2 to 1, while the 4 x 4 torus has no outer ring and stays full. In the decay case the
// lone cell has no neighbour to keep it alive, so two generations take it from 1 to 3.
const KnownCase kKnownCases[] = {
    // Brian's Brain's commonest spaceship flies north at the speed of light, its dying cells behind.
    {"BriansBrainSpaceship", "/2/3", StatePicture({"11", "22"}), 10, StatePicture({"11", "22"}, 0, -10)},
    // On an 8 x 8 torus it is back where it started after 8 generations.
    {"BriansBrainSpaceshipAroundATorus", "/2/3:T8,8", StatePicture({"11", "22"}), 8, StatePicture({"11", "22"})},
    // On a Klein bottle whose top and bottom edges are joined reversed, it comes back mirrored
    // about the middle of the grid's columns, -4 to 3.
    {"BriansBrainSpaceshipAroundAKleinBottle", "/2/3:K8*,8", StatePicture({"11", "22"}), 8,
     StatePicture({"11", "22"}, -2, 0)},
    // On a torus whose top and bottom edges are joined 3 cells apart, it comes back 3 cells west.
    {"BriansBrainSpaceshipAroundAShiftedTorus", "/2/3:T8+3,8", StatePicture({"11", "22"}), 8,
     StatePicture({"11", "22"}, -3, 0)},
    // 23/3/2 is Conway's Life: the glider moves one cell diagonally in 4 generations.
    {"GliderInGenerationsLife", "23/3/2", StatePicture({".1.", "..1", "111"}), 4,
     StatePicture({".1.", "..1", "111"}, 1, 1)},
    // A period-12 oscillator of Star Wars, with cells in all four states (checked with Golly).
    {"StarWarsPeriod12", "345/2/4", StatePicture({".21.", "3.1.", ".111", "1.1.", ".23."}), 12,
     StatePicture({".21.", "3.1.", ".111", "1.1.", ".23."})},
    {"StarWarsPeriod12AfterOne", "345/2/4", StatePicture({".21.", "3.1.", ".111", "1.1.", ".23."}), 1,
     StatePicture({".321", "..1.", "1111", "2.1.", ".3.."})},
    // LifeHistory: a glider whose second cell is the start cell, into a marked blinker, above a
    // wall of boundary cells; the history, marks and boundary as Golly leaves them.
    {"LifeHistoryGliderBlinkerAndWall", "LifeHistory",
     StatePicture({".1........", "..5.......", "111.......", "..........", ".......3..", ".......3..", ".......3..",
                   "..........", "6666666666"}),
     30,
     StatePicture({"....1.....", ".2.111....", "2231211...", "222112....", "2222222...", "22121224..", ".22212242.",
                   ".2112224..", "..2.......", "6666666666"},
                  0, -1)},
    // Larger than Life: the Jitterbug (range 4) moves 4 cells east every 40 generations, and is
    // flipped half way (checked with Golly at generation 100).
    {"JitterbugPeriod40", "R4,C0,M1,S24..38,B22..31,NM",
     StatePicture({".1111..", "1....1.", "1....11", "11..111", "1111111", ".1111..", ".1111..", ".1111.."}), 40,
     StatePicture({".1111..", "1....1.", "1....11", "11..111", "1111111", ".1111..", ".1111..", ".1111.."}, 4, 0)},
    {"JitterbugGeneration100", "R4,C0,M1,S24..38,B22..31,NM",
     StatePicture({".1111..", "1....1.", "1....11", "11..111", "1111111", ".1111..", ".1111..", ".1111.."}), 100,
     StatePicture({".1111..", ".1111..", ".1111..", "1111111", "11..111", "1....11", "1....1.", ".1111.."}, 10, -11)},
    // Birth on no live cells fills an empty bounded plane at once; then only the cells with all
    // eight neighbours inside it survive.
    {"BirthOnNothingFillsAPlane", "R1,C0,M0,S8..8,B0..0,NM:P6,6", {}, 2,
     StatePicture({"1111", "1111", "1111", "1111"}, -2, -2)},
    {"BirthOnNothingFillsATorusForEver", "R1,C0,M0,S8..8,B0..0,NM:T4,4", {}, 2,
     StatePicture({"1111", "1111", "1111", "1111"}, -2, -2)},
    // A dying cell of a Larger than Life rule of 4 states goes 1, 2, 3, 0.
    {"LargerThanLifeDecay", "R2,C4,M0,S1..24,B9..9,NM", StatePicture({"1"}), 2, StatePicture({"3"})},
};

INSTANTIATE_TEST_SUITE_P(StateUniverse, KnownPatterns, testing::ValuesIn(kKnownCases),
                         [](const testing::TestParamInfo<KnownCase>& info) { return std::string(info.param.Name); });

// --- The engines against the reference ---

struct ReferenceCase {
    const char* Name;
    const char* Rule;
    // On a bounded side these equal the grid's own size, so the soup fills the grid and its edges
    // matter from the first step. On an unbounded side they only limit the soup.
    int Width, Height;   // of the soup, centred on the origin
    double Density;
};

// Each test runs one rule under the instruction sets the processor offers, with two soups for each
// set.
class AgainstReference : public testing::TestWithParam<ReferenceCase> {};

// Compares cells, population and bounding box. It returns void because ASSERT_EQ requires that,
// and a failed assertion leaves this function only, not the test that called it.
void ExpectSame(const life::StateUniverse& universe, const ReferenceStates& reference, std::uint64_t generation)
{
    const std::vector<life::StateCell> expected = reference.Cells();
    ASSERT_EQ(universe.LiveCells(), expected) << "generation " << generation;
    EXPECT_EQ(universe.Population(), expected.size());
    // An empty list has no first or last cell to take the box from, so the check ends here.
    if (expected.empty())
        return;
    // The list is ordered by row, so its first and last cells give the top and bottom, but the
    // columns have to be searched through all the cells.
    std::int32_t left = expected.front().X, right = left;
    for (const life::StateCell& cell : expected) {
        left = std::min(left, cell.X);
        right = std::max(right, cell.X);
    }
    // Both ends belong to the box, hence the added 1: columns -2 to 3 make a width of 6.
    EXPECT_EQ(universe.BoundingBox(), (life::Rect{left, expected.front().Y, right - left + 1,
                                                  expected.back().Y - expected.front().Y + 1}));
}

TEST_P(AgainstReference, SameCellsEveryStep)
{
    const ReferenceCase& c = GetParam();
    const life::StateRule rule = RuleOf(c.Rule);
    // The choice of instruction set outlives a universe, so the one in use is kept here and put
    // back at the end for the tests that follow.
    const life::InstructionSet usual = life::ActiveInstructionSet();
    for (const life::InstructionSet set : {life::InstructionSet::Sse2, life::InstructionSet::Avx2}) {
        // False means the set cannot be used on this processor; it is passed over without failing
        // the test.
        if (!life::UseInstructionSet(set))
            continue;
        for (unsigned seed = 1; seed <= 2; ++seed) {
            // The minus applies before the division, which rounds towards zero: a width of 37
            // starts at -18 and ends at 18, just where a 37-wide grid lies. StateCount limits the
            // soup to states the rule has, as Load would refuse others.
            const std::vector<life::StateCell> soup =
                StateSoup(-c.Width / 2, -c.Height / 2, c.Width, c.Height, c.Density, life::StateCount(rule), seed);
            life::StateUniverse universe;
            universe.SetRule(rule);
            universe.Load(soup);
            ReferenceStates reference(rule, soup);
            // Compared before any step, so that a difference made by loading is not taken for one
            // made by evolving.
            ExpectSame(universe, reference, 0);
            // The comparisons fall at generations 1, 2, 5 and 15, which covers single steps as
            // well as several generations asked for in one call.
            for (const int steps : {1, 1, 3, 10}) {
                universe.Step(static_cast<std::uint64_t>(steps));
                reference.Step(steps);
                ExpectSame(universe, reference, universe.Generation());
            }
        }
    }
    // Reached even after a mismatch, because the assertions in ExpectSame do not end this test.
    life::UseInstructionSet(usual);
}

// Widths of 64 and 65 stand on either side of a 64-bit boundary. On the 2 x 2 torus a
// neighbourhood three cells wide wraps onto itself, so it meets the same column twice. Rules with
// B0 appear on bounded grids only, since the parser refuses them elsewhere.
const ReferenceCase kReferenceCases[] = {
    {"BriansBrain", "/2/3", 24, 20, 0.3},
    {"StarWars", "345/2/4", 70, 9, 0.5},
    {"LifeAsGenerations", "23/3/2", 20, 20, 0.4},
    {"ManyStatesEightAgePlanes", "2/2/256", 12, 12, 0.5},
    {"AgeEndingAtAPowerOfTwo", "23/36/9", 16, 16, 0.5},
    {"VonNeumann", "12/13/5V", 16, 16, 0.4},
    {"Hexagonal", "24/235/6H", 16, 16, 0.4},
    {"TorusOddSizes", "23/36/7:T37,29", 37, 29, 0.4},
    {"TorusWholeWords", "/2/3:T64,6", 64, 6, 0.3},
    {"TorusOneWordAndABit", "/2/3:T65,5", 65, 5, 0.3},
    {"Plane", "345/2/4:P40,33", 40, 33, 0.5},
    {"TubeAcross", "/2/3:T0,12", 30, 12, 0.3},
    {"TubeDown", "/23/4:T45,0", 45, 20, 0.3},
    {"LifeHistory", "LifeHistory", 20, 20, 0.4},
    {"LifeHistoryTorus", "LifeHistory:T33,21", 33, 21, 0.4},
    {"LifeHistoryPlane", "LifeHistory:P30,28", 30, 28, 0.4},
    {"LifeHistoryShiftedTorus", "LifeHistory:T30+7,20", 30, 20, 0.4},
    {"LifeHistoryKleinBottle", "LifeHistory:K40*,20", 40, 20, 0.4},
    {"LifeHistoryCrossSurface", "LifeHistory:C40,20", 40, 20, 0.4},
    {"LifeHistorySphere", "LifeHistory:S30", 30, 30, 0.4},
    {"KleinBottleShiftedDownWholeWords", "23/3/4:K64,6*+1", 64, 6, 0.4},
    {"TorusShiftedDownOneWordAndABit", "/2/3:T65,5-2", 65, 5, 0.3},
    {"SphereHexagonal", "24/235/6H:S17", 17, 17, 0.4},
    {"LargerThanLifeMoore", "R2,C0,M0,S3..8,B4..6,NM", 16, 16, 0.4},
    {"LargerThanLifeVonNeumannDecay", "R3,C4,M1,S6..14,B7..11,NN", 16, 16, 0.4},
    {"LargerThanLifeCircularDecay", "R3,C5,M0,S8..20,B9..14,NC", 16, 16, 0.4},
    {"LargerThanLifeCircularTorus", "R2,C3,M1,S4..9,B5..7,NC:T30,25", 30, 25, 0.4},
    {"LargerThanLifeMoorePlane", "R4,C0,M1,S20..40,B18..30,NM:P50,44", 50, 44, 0.4},
    {"LargerThanLifeSmallestTorus", "R1,C6,M0,S2..3,B3..3,NM:T2,2", 2, 2, 0.5},
    {"LargerThanLifeBirthOnNothingTorus", "R3,C0,M1,S0..20,B0..12,NN:T30,30", 30, 30, 0.3},
    {"LargerThanLifeBirthOnNothingPlane", "R2,C0,M0,S1..4,B0..3,NM:P25,30", 25, 30, 0.3},
};

INSTANTIATE_TEST_SUITE_P(StateUniverse, AgainstReference, testing::ValuesIn(kReferenceCases),
                         [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.Name); });

// --- The universe's members ---

TEST(StateUniverse, LoadRefusesAStateTheRuleLacksAndKeepsWhatItHad)
{
    life::StateUniverse universe;
    // No rule is set: a new universe starts with one of three states, so 1 and 2 are accepted and
    // 3 is refused.
    universe.Load(StatePicture({"12"}));
    EXPECT_TRUE(Refuses<life::RuleError>([&] { universe.Load(StatePicture({"13"})); }, "state 3"));
    // The refused load must leave the earlier cells whole, including the 1 that both pictures
    // share.
    EXPECT_EQ(universe.LiveCells(), StatePicture({"12"}));
}

TEST(StateUniverse, LoadDropsCellsBeyondTheGridAndStateZeroAndKeepsTheLastOfRepeats)
{
    life::StateUniverse universe;
    // A 4 x 2 grid covers columns -2 to 1 and rows -1 to 0.
    universe.SetRule(RuleOf("/2/3:P4,2"));
    // In order: the first two are kept, the next is right of the grid, then one below it, one left
    // of it and one in state 0. The last two share a place, where state 2 replaces state 1.
    const std::vector<life::StateCell> cells = {{-2, -1, 1}, {1, 0, 2}, {2, 0, 1}, {0, 1, 1},
                                                {-3, 0, 1},  {0, 0, 0}, {-1, 0, 1}, {-1, 0, 2}};
    universe.Load(cells);
    // The cells come back by row and then by column, whatever order they were loaded in.
    EXPECT_EQ(universe.LiveCells(), (std::vector<life::StateCell>{{-2, -1, 1}, {-1, 0, 2}, {1, 0, 2}}));
}

TEST(StateUniverse, SetRuleKeepsTheCellsAndGenerationAndDropsStatesItLacks)
{
    life::StateUniverse universe;
    universe.SetRule(RuleOf("LifeHistory"));
    universe.Load(StatePicture({"123456"}));
    universe.Step(2);
    const std::vector<life::StateCell> before = universe.LiveCells();
    // C4 gives states 0 to 3, so cells in states 4, 5 and 6 have to go while the rest stay in
    // place.
    universe.SetRule(RuleOf("R1,C4,M0,S2..3,B3..3,NM"));
    EXPECT_EQ(universe.Generation(), 2u);
    std::vector<life::StateCell> kept;
    for (const life::StateCell& cell : before)
        if (cell.State < 4)
            kept.push_back(cell);
    EXPECT_EQ(universe.LiveCells(), kept);
}

TEST(StateUniverse, RestoreGoesBackToTheSavedGeneration)
{
    life::StateUniverse universe;
    universe.SetRule(RuleOf("345/2/4"));
    universe.Load(StateSoup(0, 0, 30, 30, 0.5, 4, 7));
    universe.Step(5);
    const life::StateUniverse::Snapshot saved = universe.Save();
    const std::vector<life::StateCell> cells = universe.LiveCells();
    // Going on after the save shows that the snapshot does not follow the universe it was taken
    // from.
    universe.Step(20);
    universe.Restore(saved);
    EXPECT_EQ(universe.Generation(), 5u);
    EXPECT_EQ(universe.LiveCells(), cells);
}

TEST(StateUniverse, ReadRectGivesEveryCellsStateAndZeroAroundThePattern)
{
    life::StateUniverse universe;
    universe.SetRule(RuleOf("LifeHistory"));
    universe.Load(StatePicture({"1.6", ".45"}, 10, -3));
    life::StateRows rows;
    // The picture is 3 x 2 with its top left at 10, -3, so this rectangle of 5 x 4 leaves a margin
    // of one cell on each side.
    universe.ReadRect({9, -4, 5, 4}, rows);
    // Row after row from the rectangle's top left, one byte a cell.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0,   //
                                                0, 1, 0, 6, 0,   //
                                                0, 0, 4, 5, 0,   //
                                                0, 0, 0, 0, 0};
    EXPECT_EQ(rows.States, expected);
    // At takes column and row within the rectangle, not in the universe: column 3 of row 1 is
    // entry 1 * 5 + 3 = 8, the cell at 12, -3.
    EXPECT_EQ(rows.At(3, 1), 6);
}

TEST(StateUniverse, MemoryBudgetRefusesALargePatternAndStopsAGrowingOne)
{
    life::StateUniverse universe;
    universe.SetMemoryBudget(64 * 1024);
    EXPECT_THROW(universe.Load(StateSoup(0, 0, 2000, 2000, 0.01, 3, 1)), life::PatternTooLarge);
    // The refused load leaves the universe as it was, which here is empty.
    EXPECT_TRUE(universe.Empty());

    // Brian's Brain from a small soup grows until the budget stops it; the last generation that
    // fitted stays.
    universe.Load(StateSoup(0, 0, 20, 20, 0.3, 3, 1));
    std::uint64_t reached = 0;
    try {
        // There is no limit of its own: the loop ends when a step throws or the assertion fails.
        // The count goes up only after a step has returned, so it is the number of completed
        // generations.
        for (;; ++reached) {
            universe.Step();
            ASSERT_LE(universe.MemoryUsed(), universe.MemoryBudget());
        }
    } catch (const life::PatternTooLarge&) {
    }
    // The step that threw must not have advanced the generation.
    EXPECT_EQ(universe.Generation(), reached);
    EXPECT_GT(universe.Population(), 0u);
}

TEST(StateUniverse, AnEmptyUniverseGoesAheadAtOnce)
{
    life::StateUniverse universe;
    universe.Load(StatePicture({"1"}));
    // The lone cell finds no neighbours, so it turns from 1 to 2 to 0 and gives no births; the
    // universe is empty at generation 2. The other generations must be skipped in one go, as 2^62
    // single steps would never end in practice.
    universe.Step(std::uint64_t{1} << 62);
    // The skipped generations still count in full.
    EXPECT_EQ(universe.Generation(), std::uint64_t{1} << 62);
    EXPECT_TRUE(universe.Empty());
    EXPECT_EQ(universe.BoundingBox(), life::Rect{});
}

}  // namespace
