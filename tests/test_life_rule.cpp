// Reading rule texts and writing them back.

#include "life/B0Rules.h"
#include "life/Hensel.h"
#include "life/Rule.h"
#include "life/RuleTable.h"
#include "tests/support/Refusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

struct RuleCase {
    const char* Name;
    const char* Text;
    const char* Canonical;   // nullptr: refused
    const char* Message;     // a part of the refusal's message
};

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, ReadAsExpected)
{
    const RuleCase& c = GetParam();
    if (c.Canonical) {
        EXPECT_EQ(life::RuleText(life::ParseRule(c.Text)), c.Canonical);
        return;
    }
    EXPECT_TRUE(Refuses<life::RuleError>([&] { life::ParseRule(c.Text); }, c.Message));
}

const RuleCase kRuleCases[] = {
    {"Conway", "B3/S23", "B3/S23", nullptr},
    {"LowerCase", "b36/s23", "B36/S23", nullptr},
    {"MixedCaseSurvivalFirst", "s23/B36", "B36/S23", nullptr},
    {"NoSurvival", "B2/S", "B2/S", nullptr},
    {"NoBirth", "B/S012345678", "B/S012345678", nullptr},
    {"DigitsInAnyOrderAndRepeated", "B863/S4433", "B368/S34", nullptr},
    {"SurroundingBlanks", "  B3/S23\r\n", "B3/S23", nullptr},
    {"OldSurvivalSlashBirth", "23/3", "B3/S23", nullptr},
    {"OldFormDayAndNight", "34678/3678", "B3678/S34678", nullptr},
    {"OldFormNoSurvival", "/2", "B2/S", nullptr},
    {"OldFormNoBirth", "3/", "B/S3", nullptr},
    {"SecondHalfUnlettered", "B3/23", "B3/S23", nullptr},
    {"NoSeparator", "B3S23", "B3/S23", nullptr},
    {"NoSeparatorSurvivalFirst", "s23b3", "B3/S23", nullptr},
    {"UnderscoreSeparator", "B3_S23", "B3/S23", nullptr},
    {"SurvivalOnNone", "B3/S0", "B3/S0", nullptr},
    {"BirthOnNone", "B03/S23", "B03/S23", nullptr},
    {"BirthOnNoneOldForm", "23/03", "B03/S23", nullptr},
    // Named rules, in the spellings of the common tools.
    {"NameLife", "Life", "B3/S23", nullptr},
    {"NameLowerCase", "life", "B3/S23", nullptr},
    {"NameHighLife", "HighLife", "B36/S23", nullptr},
    {"NameSeeds", "Seeds", "B2/S", nullptr},
    {"NameDayAndNight", "DayAndNight", "B3678/S34678", nullptr},
    {"NameDayAmpersandNight", "Day & Night", "B3678/S34678", nullptr},
    {"NameLifeWithoutDeath", "Life without death", "B3/S012345678", nullptr},
    {"NameMaze", "Maze", "B3/S12345", nullptr},
    {"NameReplicator", "Replicator", "B1357/S1357", nullptr},
    {"NameAntiLifeHasB0", "AntiLife", "B0123478/S01234678", nullptr},
    // Hensel's letters, written back as Golly writes them: letters in alphabetical order, the
    // shorter of the letters and "-" with the missing ones, the letters on a tie.
    {"LettersSorted", "B2nic/S", "B2cin/S", nullptr},
    {"MinusWhenShorter", "B2ceikn/S12", "B2-a/S12", nullptr},
    {"LettersOnATie", "B4-qjrtwz/S", "B4aceikny/S", nullptr},
    {"AllLettersAreTheCount", "B2aceikn3/S", "B23/S", nullptr},
    {"MinusNothingIsTheCount", "B2-3/S", "B23/S", nullptr},
    {"MinusEverythingDropsTheCount", "B2-aceikn3/S", "B3/S", nullptr},
    {"LettersOverBareCount", "B22a/S", "B2a/S", nullptr},
    {"FirstLettersOfACountCount", "B2-a2a/S", "B2-a/S", nullptr},
    {"TLife", "b3/s2-i34q", "B3/S2-i34q", nullptr},
    {"TLifeSurvivalFirst", "S2-i34q/B37", "B37/S2-i34q", nullptr},
    {"LettersUnderscore", "B3_S23-a4ei6", "B3/S23-a4ei6", nullptr},
    {"LettersOldForm", "2-i34q/37", "B37/S2-i34q", nullptr},
    {"ManyLetters", "B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8", "B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8", nullptr},
    {"LettersWithB0", "B0124-k/S1c25", "B0124-k/S1c25", nullptr},
    // Bounded grids.
    {"Torus", "B3/S23:T72,48", "B3/S23:T72,48", nullptr},
    {"TorusLowerCaseSquare", "B3/S23:t10", "B3/S23:T10,10", nullptr},
    {"Plane", "B3/S23:P30,20", "B3/S23:P30,20", nullptr},
    {"Tube", "B3/S23:T0,20", "B3/S23:T0,20", nullptr},
    {"UnboundedBothWays", "B3/S23:P0,0", "B3/S23", nullptr},
    {"SideCutToTheLargest", "B3/S23:T2000000001,3", "B3/S23:T2000000000,3", nullptr},
    {"GridWithB0", "B25678/S5678:T20,20", "B25678/S5678:T20,20", nullptr},
    {"GridAfterName", "Life:T10,10", "B3/S23:T10,10", nullptr},
    // Refused.
    {"NineIsNoCount", "B39/S23", nullptr, "cannot be read"},
    {"Empty", "", nullptr, "cannot be read"},
    {"SameLetterTwice", "B3/B23", nullptr, "cannot be read"},
    {"LetterOfNoShape", "B1a/S", nullptr, "cannot be read"},
    {"LetterOnZero", "B0c/S", nullptr, "cannot be read"},
    {"MinusTwice", "B3/S2-i-i", nullptr, "cannot be read"},
    {"BlankInside", "B3 /S23", nullptr, "cannot be read"},
    {"TwoSlashes", "B3/S23/", nullptr, "cannot be read"},
    {"GridWithoutSize", "B3/S23:T", nullptr, "cannot be read"},
    {"GridOfNoKind", "B3/S23:X10,10", nullptr, "cannot be read"},
    {"RuleTable", "WireWorld", nullptr, "rule table"},
    {"Generations", "B2/S/C3", nullptr, "Generations"},
    {"GenerationsOldForm", "345/2/4", nullptr, "Generations"},
    {"LargerThanLife", "R2,C0,M1,S2..3,B3..3,NM", nullptr, "Larger than Life"},
    {"Map", "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA", nullptr, "MAP"},
    {"Hexagonal", "B245/S3H", nullptr, "hexagonal"},
    {"VonNeumann", "B13/S012V", nullptr, "von Neumann"},
    {"KleinBottle", "B3/S23:K30*,20", nullptr, "Klein bottle"},
    {"CrossSurface", "B3/S23:C30,20", nullptr, "cross-surface"},
    {"Sphere", "B3/S23:S30", nullptr, "sphere"},
    {"ShiftedTorus", "B3/S23:T30+5,20", nullptr, "shifted"},
};

INSTANTIATE_TEST_SUITE_P(Table, Rules, testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Rules, ConwayIsTheDefault)
{
    EXPECT_EQ(life::Rule{}, life::ParseRule("B3/S23"));
    EXPECT_EQ(life::RuleText(life::Rule{}), "B3/S23");
}

TEST(Rules, RefusalQuotesTheRule)
{
    EXPECT_TRUE(Refuses<life::RuleError>([] { life::ParseRule("B3/S2x"); }, "\"B3/S2x\""));
}

}  // namespace

// ---- Shapes, transition tables and the rules a rule with B0 is stepped with ----

namespace {

unsigned Complement(unsigned neighbours)
{
    return ~neighbours & 255;
}

TEST(Shapes, FiftyOneClassesClosedUnderTurnsAndMirrors)
{
    // Turning a quarter and mirroring left to right, as permutations of the mask's bits.
    const auto turn = [](unsigned m) {
        constexpr int to[8] = {2, 4, 7, 1, 6, 0, 3, 5};   // NW->NE, N->E, NE->SE, W->N, ...
        unsigned out = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (m >> bit & 1)
                out |= 1u << to[bit];
        return out;
    };
    const auto mirror = [](unsigned m) {
        constexpr int to[8] = {2, 1, 0, 4, 3, 7, 6, 5};
        unsigned out = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (m >> bit & 1)
                out |= 1u << to[bit];
        return out;
    };
    std::set<int> seen;
    for (unsigned m = 0; m < 256; ++m) {
        const int shape = life::ShapeOf(m);
        seen.insert(shape);
        EXPECT_EQ(life::ShapeCountOf(shape), __builtin_popcount(m));
        EXPECT_EQ(life::ShapeOf(turn(m)), shape) << m;
        EXPECT_EQ(life::ShapeOf(mirror(m)), shape) << m;
    }
    EXPECT_EQ(seen.size(), 51u);
}

TEST(Shapes, LettersAsHenselDrawsThem)
{
    struct Case {
        unsigned Neighbours;   // bits: NW N NE W E SW S SE
        const char* Name;
    };
    const Case cases[] = {
        {0b00000001, "1c"}, {0b00000010, "1e"}, {0b00000011, "2a"}, {0b00000101, "2c"},
        {0b00001010, "2e"}, {0b00011000, "2i"}, {0b00001100, "2k"}, {0b00100100, "2n"},
        {0b00000111, "3i"}, {0b00110001, "3y"}, {0b00100110, "3q"}, {0b00001110, "3j"},
        {0b00011001, "3r"}, {0b00111001, "4t"}, {0b00101110, "4w"}, {0b00111100, "4z"},
        {0b10100101, "4c"}, {0b01011010, "4e"}, {0b10111111, "7e"}, {0b01111111, "7c"},
    };
    for (const Case& c : cases) {
        const int shape = life::ShapeOf(c.Neighbours);
        const std::string name{static_cast<char>('0' + life::ShapeCountOf(shape)), life::ShapeLetter(shape)};
        EXPECT_EQ(name, c.Name);
    }
}

TEST(Shapes, ComplementsSwapFourNeighbourLettersAsGollySays)
{
    // The complement of a shape of n neighbours has 8 - n and keeps its letter, except for four
    // neighbours, where c and e, i and t, n and r, y and j, q and w trade places.
    const std::string from = "ceinyqjrtwkaz", to = "ectrjwyniqkaz";
    for (unsigned m = 0; m < 256; ++m) {
        const int shape = life::ShapeOf(m);
        const int other = life::ShapeOf(Complement(m));
        char expected = life::ShapeLetter(shape);
        if (life::ShapeCountOf(shape) == 4)
            expected = to[from.find(expected)];
        EXPECT_EQ(life::ShapeLetter(other), expected) << m;
    }
}

TEST(Transitions, TableIndexAsDocumented)
{
    const life::Transitions conway = life::TransitionTable(life::ConwayRule);
    EXPECT_EQ(conway[0b000'000'111], 1);   // three live cells to the north: born
    EXPECT_EQ(conway[0b000'010'011], 1);   // alive with two: survives
    EXPECT_EQ(conway[0b000'000'011], 0);   // dead with two: stays dead
    EXPECT_EQ(conway[0b111'111'111], 0);
    EXPECT_EQ(std::count(conway.begin(), conway.end(), 1), 56 + 28 + 56);

    const life::Transitions jf = life::TransitionTable(life::ParseRule("B2-a/S12"));
    EXPECT_EQ(jf[0b000'000'011], 0);   // NW and N: 2a, no birth
    EXPECT_EQ(jf[0b000'000'101], 1);   // NW and NE: 2c, born
    EXPECT_EQ(jf[0b100'000'001], 1);   // NW and SE: 2n, born
    EXPECT_EQ(jf[0b000'010'011], 1);   // survival on any two
}

TEST(Transitions, TableGivesTheRuleBack)
{
    const char* rules[] = {"B3/S23", "B2-a/S12", "B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8",
                           "B0124-k/S1c25", "B/S", "B012345678/S012345678"};
    for (const char* text : rules) {
        const life::Rule rule = life::ParseRule(text);
        EXPECT_EQ(life::RuleOfTable(life::TransitionTable(rule)), rule) << text;
    }
}

TEST(B0Rules, SteppedAsGollyEmulatesThem)
{
    struct Case {
        const char* Rule;
        const char* Even;
        const char* Odd;
    };
    // The examples of Golly's help on QuickLife.
    const Case cases[] = {
        {"B3/S23", "B3/S23", "B3/S23"},
        {"B0123478/S01234678", "B3/S23", "B3/S23"},
        {"B03/S23", "B1245678/S0145678", "B56/S58"},
        {"B0124-k/S1c25", "B34k5678/S01-c34678", "B367c/S4-k678"},
        {"B0/S8:T10,10", "B12345678/S01234567:T10,10", "B12345678/S01234567:T10,10"},
    };
    for (const Case& c : cases) {
        const life::SteppedRules stepped = life::RulesToStep(life::ParseRule(c.Rule));
        EXPECT_EQ(stepped.Even, life::ParseRule(c.Even)) << c.Rule;
        EXPECT_EQ(stepped.Odd, life::ParseRule(c.Odd)) << c.Rule;
    }
}

}  // namespace
