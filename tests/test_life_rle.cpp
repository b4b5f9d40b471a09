// Writing the universe as RLE, read back by the program's own RLE reader.

#include "document/LoadPattern.h"
#include "document/ReadLife105.h"
#include "document/ReadRle.h"
#include "life/RleWriter.h"
#include "life/Universe.h"
#include "platform/TextFile.h"
#include "support/LifePatterns.h"
#include "support/PatternBoard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct RleCase {
    const char* Name;
    const char* Rule;
    std::vector<life::Cell> Cells;
    const char* Text;
};

class RleTexts : public testing::TestWithParam<RleCase> {};

TEST_P(RleTexts, AreWritten)
{
    const RleCase& c = GetParam();
    life::Universe universe;
    universe.SetRule(life::ParseRule(c.Rule));
    universe.Load(c.Cells);
    EXPECT_EQ(life::WriteRle(universe), c.Text);
}

const RleCase kRleCases[] = {
    {"Glider", "B3/S23", Picture({".O.", "..O", "OOO"}), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"},
    {"PlaceDoesNotMatter", "B3/S23", Picture({".O.", "..O", "OOO"}, -1000, -2147483647),
     "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"},
    {"EmptyRowsCountedTrailingDeadLeftOut", "B36/S23", Picture({"O..O...", "", "", ".OO.."}),
     "x = 4, y = 4, rule = B36/S23\no2bo3$b2o!\n"},
    {"Empty", "B2/S", {}, "x = 0, y = 0, rule = B2/S\n!\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, RleTexts, testing::ValuesIn(kRleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The cells the program's RLE reader decodes from the text, as (column, row) from 0.
std::vector<life::Cell> Decoded(const std::string& text)
{
    TempFolder folder;
    TTextReader reader(folder.Write("pattern.rle", text));
    std::vector<life::Cell> cells;
    DecodeRle(reader).ForEachCell([&](const life::Cell& cell) { cells.push_back({cell.X - 1, cell.Y - 1}); });
    return cells;
}

TEST(RleWriter, SoupReadsBackCellForCellInShortLines)
{
    std::vector<life::Cell> cells = Soup(-120, 40, 300, 200, 0.4, 3);
    // A long row of live cells and a long gap, for counts of three digits.
    for (int x = 0; x < 250; ++x)
        cells.push_back({-120 + x, 245});
    cells.push_back({179, 400});
    life::Universe universe;
    universe.Load(cells);
    universe.Step(3);
    const std::string text = life::WriteRle(universe);

    const life::Rect box = universe.BoundingBox();
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "x = " + std::to_string(box.Width) + ", y = " + std::to_string(box.Height) + ", rule = B3/S23");
    while (std::getline(lines, line))
        EXPECT_LE(line.size(), 70u) << line;
    EXPECT_EQ(text.substr(text.size() - 2), "!\n");

    std::vector<life::Cell> expected;
    for (const life::Cell& cell : universe.LiveCells())
        expected.push_back({cell.X - box.Left, cell.Y - box.Top});
    EXPECT_EQ(Decoded(text), expected);
}

}  // namespace
