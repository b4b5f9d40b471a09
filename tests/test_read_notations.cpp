// The readers of the notations taken below a header line, on real files: macrocell and Life 1.06,
// each case a file's text and the cells and figures it must give; macrocell text that is
// malformed or describes more than can be held; and the states a Generations rule names.

#include "document/GenerationsRule.h"
#include "document/ReadLife106.h"
#include "document/ReadMacrocell.h"
#include "support/LineModel.h"
#include "support/PatternModel.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TReadCase {
    const char* Name;
    std::string Text;
    TFigures Figures;
    TModelCells Cells;   // (row, column) -> state
};

void PrintTo(const TReadCase& c, std::ostream* out)
{
    *out << c.Name;
}

TModelCells Live(std::initializer_list<std::pair<std::int64_t, std::int64_t>> columnRow)
{
    TModelCells cells;
    for (const auto& [x, y] : columnRow)
        cells[{y, x}] = 1;
    return cells;
}

// A notation's reader, and the plain model's reading of the same lines.
struct TNotation {
    std::optional<TPattern> (*Read)(const std::string& fileName);
    TModelPattern (*Model)(const std::vector<std::string>& lines);
};

void PrintTo(const TNotation&, std::ostream*) {}

const TNotation kMacrocell = {[](const std::string& fileName) { return ReadMacrocell(fileName); },
                              [](const std::vector<std::string>& lines) { return ModelMacrocell(lines); }};
const TNotation kLife106 = {[](const std::string& fileName) { return ReadLife106(fileName); },
                            [](const std::vector<std::string>& lines) { return ModelLife106(lines); }};

// Each case of a table, read in the notation.
template <std::size_t N>
std::vector<std::pair<TNotation, TReadCase>> In(const TNotation& notation, const TReadCase (&cases)[N])
{
    std::vector<std::pair<TNotation, TReadCase>> all;
    for (const TReadCase& c : cases)
        all.emplace_back(notation, c);
    return all;
}

// The file's text read gives the case's figures and cells, and the plain model reads the same cells.
class NotationReads : public testing::TestWithParam<std::pair<TNotation, TReadCase>> {};

TEST_P(NotationReads, GiveTheirCells)
{
    const auto& [notation, c] = GetParam();
    TempFolder folder;
    const std::optional<TPattern> pattern = notation.Read(folder.Write("1.lif", c.Text));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->Figures.Height, c.Figures.Height);
    EXPECT_EQ(pattern->Figures.Width, c.Figures.Width);
    EXPECT_EQ(ModelCellsOf(*pattern), c.Cells);
    EXPECT_EQ(notation.Model(ModelLines(c.Text)).Cells, c.Cells);
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.second.Name); };

const TReadCase kMacrocellCases[] = {
    // Golly's own boat: the north-east and south-east leaves of a 16 x 16 square.
    {"Boat", "#R B3/S23\n$$$$$$$**$\n*.*$.*$\n4 0 1 0 2\n", {3, 3}, Live({{1, 1}, {2, 1}, {1, 2}, {3, 2}, {2, 3}})},
    // A node used twice is placed twice; rows are read from the top, each from the left.
    {"SharedNode", "*$\n4 1 0 0 1\n", {9, 9}, Live({{1, 1}, {9, 9}})},
    {"LeafRowsPastEightIgnored", "$$$$$$$$*\n*.......*\n4 2 0 0 0\n", {1, 1}, Live({{1, 1}})},
    // Level-1 nodes of states: a multi-state file.
    {"StatesAtLevelOne", "#R WireWorld\n1 0 3 3 0\n2 0 0 0 1\n", {2, 2}, TModelCells{{{1, 2}, 3}, {{2, 1}, 3}}},
    // Malformed: a child that is no earlier node of the level below is empty, a line of neither
    // kind is an empty node, and the reader never fails.
    {"ForwardReference", "*$\n4 0 3 0 1\n", {1, 1}, Live({{1, 1}})},
    {"WrongLevelChild", "*$\n5 1 0 0 1\n", {0, 0}, {}},
    {"LineOfNeitherKindIsAnEmptyNode", "*$\nnonsense\n4 1 2 0 0\n", {1, 1}, Live({{1, 1}})},
    {"EmptyNodeOfTheLevelBelow", "*$\n4 0 0 0 0\n4 1 0 0 0\n5 2 3 0 0\n", {1, 1}, Live({{1, 1}})},
    {"LevelPast62IsEmpty", "*$\n63 1 1 1 1\n", {0, 0}, {}},
    {"NoNodes", "#R B3/S23\n", {0, 0}, {}},
    {"Empty", "", {0, 0}, {}},
};

INSTANTIATE_TEST_SUITE_P(Macrocell, NotationReads, testing::ValuesIn(In(kMacrocell, kMacrocellCases)), kCaseName);

// The rule comes from the file's own "#R" line.
TEST(ReadMacrocell, TakesTheRuleFromItsOwnText)
{
    TempFolder folder;
    EXPECT_EQ(ReadMacrocell(folder.Write("1.lif", "#R B36/S23\n*$\n4 1 0 0 0\n"))->RuleText, "B36/S23");
    EXPECT_EQ(ReadMacrocell(folder.Write("2.lif", "*$\n4 1 0 0 0\n"))->RuleText, std::nullopt);
}

// A few lines can describe a square of 2^120 cells, or two cells 2^61 apart: such patterns are
// refused at once, never read cell by cell; a sparse pattern of a deep level is read in no time.
TEST(ReadMacrocell, HugeLevelsAreBounded)
{
    std::string full = "********$********$********$********$********$********$********$********$\n";
    for (int level = 4; level <= 62; ++level)
        full += std::to_string(level) + " " + std::to_string(level - 3) + " " + std::to_string(level - 3) + " "
            + std::to_string(level - 3) + " " + std::to_string(level - 3) + "\n";
    // Node L - 2 of level L holds the leaf's cell in its far corner, node 56 + L in its near one;
    // the root puts them 2^62 cells apart.
    std::string apart = "*$\n";
    for (int level = 4; level <= 61; ++level)
        apart += std::to_string(level) + " 0 0 0 " + std::to_string(level == 4 ? 1 : level - 3) + "\n";
    for (int level = 4; level <= 61; ++level)
        apart += std::to_string(level) + " " + std::to_string(level == 4 ? 1 : 56 + level - 1) + " 0 0 0\n";
    apart += "62 117 0 0 59\n";
    std::string deep = "*$\n";
    for (int level = 4; level <= 31; ++level)
        deep += std::to_string(level) + " 0 0 0 " + std::to_string(level - 3) + "\n";

    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ReadMacrocell(folder.Write("full.lif", full)), TPatternTooLarge);
    EXPECT_THROW(ReadMacrocell(folder.Write("apart.lif", apart)), TPatternTooLarge);
    const std::optional<TPattern> one = ReadMacrocell(folder.Write("deep.lif", deep));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(one);
    EXPECT_EQ(ModelCellsOf(*one), Live({{1, 1}}));
}

// Random lines of leaves, nodes and noise, held against the plain model.
TEST(ReadMacrocell, MatchesAPlainReadingOfRandomText)
{
    static const char* const kPieces[] = {"*", ".", "$", "**$", "4 ", "5 ", "1 ", "2 ", "3 ", "0 ", "1", "2", "7 ",
                                          "\n", "\n", "\n", "#R B3/S23\n", "#C x\n", "255 ", "x"};
    std::mt19937 random(20261225);
    TempFolder folder;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = static_cast<int>(random() % 80); i > 0; --i)
            text += kPieces[random() % std::size(kPieces)];
        const TModelPattern plain = ModelMacrocell(ModelLines(text));
        const TPattern pattern = *ReadMacrocell(folder.Write("1.lif", text));
        ASSERT_EQ(ModelCellsOf(pattern), plain.Cells) << text;
        ASSERT_EQ(pattern.Figures.Height, plain.Height) << text;
        ASSERT_EQ(pattern.Figures.Width, plain.Width) << text;
    }
}

const TReadCase kLife106Cases[] = {
    {"Glider", "0 -1\n1 0\n-1 1\n0 1\n1 1\n", {3, 3}, Live({{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}})},
    {"RepeatedCellCountsOnce", "5 5\n5 5\n", {1, 1}, Live({{1, 1}})},
    {"OtherLinesSkipped", "#D a comment\n0 0\n1 2 3\nx y\n2 0\n", {1, 3}, Live({{1, 1}, {3, 1}})},
    {"FarApart", "-2000000000 0\n2000000000 0\n", {1, 2147483647},
     Live({{1, 1}})},   // the second stands past the last column a board has
    {"Empty", "", {0, 0}, {}},
};

INSTANTIATE_TEST_SUITE_P(Life106, NotationReads, testing::ValuesIn(In(kLife106, kLife106Cases)), kCaseName);

// The number of states a Generations rule text names; nothing for any other text.
TEST(GenerationsRule, NamesItsStates)
{
    const struct {
        const char* rule;
        std::optional<int> states;
    } cases[] = {
        {"B2/S/C3", 3},   {"b2/s/c3", 3},   {"/2/3", 3},       {"345/2/4", 4},  {"S345/B2/C4", 4},
        {"B2/S/3", 3},    {" B34/S12/C256 ", 256}, {"B3/S23", std::nullopt}, {"23/3", std::nullopt},
        {"B2/S/C2", std::nullopt}, {"B2/S/C257", std::nullopt}, {"B2//C3", std::nullopt}, {"B2/S/Cx", std::nullopt},
        {"WireWorld", std::nullopt}, {"", std::nullopt}, {"B2/B3/C3", std::nullopt}, {"1/2/3/4", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenerationsStates(c.rule), c.states) << c.rule;
}

} // namespace
