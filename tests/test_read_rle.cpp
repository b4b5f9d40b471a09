// ReadRle on real files: each case is a file's text and the board it must give.

#include "app/Grid.h"
#include "app/PatternReaders.h"
#include "components/CellDraw.h"
#include "platform/TextFile.h"
#include "support/PatternBoard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const TCellSet kGlider = {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};

class ReadRleBoards : public testing::TestWithParam<TBoardCase> {};

TEST_P(ReadRleBoards, GiveTheirBoard)
{
    const TBoardCase& c = GetParam();
    TempFolder folder;
    TestBoard board;
    ReadRle(nullptr, folder.Write("1.lif", c.Text), 1);
    ExpectBoard(board.View(), c.Columns, c.Rows, c.Live);
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

const TBoardCase kRleCases[] = {
    {"Glider", "bo$2bo$3o!", 7, 5, kGlider},
    {"TwoRowsOfTwo", "2o$2o!", 6, 4, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
    {"OneRowWithoutRowEnd", "3o!", 7, 2, {{1, 1}, {2, 1}, {3, 1}}},
    {"RowEndCountLeavesEmptyRowsAndWidens", "o3$o!", 7, 6, {{1, 1}, {1, 4}}},
    {"LastRowEndedByEndMarkSetsWidth", "o$5o!", 9, 4,
     {{1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
    {"NoEndMarkDecodesToLastLine", "bo$2bo$3o", 7, 5, kGlider},
    {"GliderSplitOverTwoLines", "bo$2b\r\no$3o!", 7, 5, kGlider},
    {"CountSplitOverTwoLines", "2\n  o$o!", 6, 4, {{1, 1}, {2, 1}, {1, 2}}},
    {"BlankInsideLineTakesCount", "2 o$o!", 5, 4, {{1, 1}, {1, 2}}},
    {"CountsZeroAndDoubleZeroCountOne", "0o$00o!", 5, 4, {{1, 1}, {1, 2}}},
    {"HeaderAndCommentSkipped", "x = 3, y = 3, rule = B3/S23\n#C glider\nbo$2bo$3o!", 7, 5, kGlider},
    // 'x=3,y=3' is decoded: it stores nothing, but its last 3 begins the next line's first run.
    {"HeaderWithoutBlanksLeavesItsCount", "x=3,y=3\nbo$2bo$3o!", 8, 5,
     {{4, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
    {"NameLineDecoded", "#N too\n$o!", 6, 4, {{1, 1}, {2, 1}, {1, 2}}},
    {"NothingAfterEndMark", "bo$2bo$3o!o\no$o!\n3o$", 7, 5, kGlider},
    {"EndMarkInsideCommentIgnored", "#C wow!\nbo$2bo$3o!", 7, 5, kGlider},
    {"CapitalLettersIgnored", "3O!", 4, 2, {}},
    {"OtherBytesIgnored", "\xC0\xFF\x01o\t.B$o!", 5, 4, {{1, 1}, {1, 2}}},
    {"EmptyFile", "", 4, 2, {}},
    // Columns past 800 are not stored, but the position and the width count the whole run.
    {"RunFromColumn799StopsAt800", "798b5o!", 807, 2, {{799, 1}, {800, 1}}},
    {"CellInColumn801DroppedAndDecodingGoesOn", "800bo$o!", 805, 4, {{1, 2}}},
    {"CellInRow801Dropped", Repeat("o$", 800) + "o!", 5, 803, [] {
         TCellSet column;
         for (int y = 1; y <= 800; ++y)
             column.insert({1, y});
         return column;
     }()},
    // 240 rows by 320 columns is what a new view already holds.
    {"BoardOfTheNewViewsSize", "o237$315bo!", 320, 240, {{1, 1}, {316, 238}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadRleBoards, testing::ValuesIn(kRleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The figures a count or a sum too large for an Integer leads to: they stay at 2147483647.
struct TFiguresCase {
    const char* Name;
    std::string Text;
    TFigures Figures;
};

void PrintTo(const TFiguresCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RleFigures : public testing::TestWithParam<TFiguresCase> {};

TEST_P(RleFigures, SaturateAtTheLargestInteger)
{
    const TFiguresCase& c = GetParam();
    TempFolder folder;
    TTextReader file(folder.Write("1.lif", c.Text));
    ClearGrid();
    const TFigures figures = DecodeRle(file);
    EXPECT_EQ(figures.Height, c.Figures.Height);
    EXPECT_EQ(figures.Width, c.Figures.Width);
}

const TFiguresCase kFiguresCases[] = {
    {"LargestCount", "2147483647o!", {0, MaxInteger}},
    {"CountPastTheLargest", "99999999999999999999999o$!", {2, MaxInteger}},
    {"PositionSum", "2000000000b2000000000o!", {0, MaxInteger}},
    {"RowSum", Repeat("99999999$", 22) + "o!", {MaxInteger, 100000000}},
    {"RowEndWidthSum", "2000000000b2000000000$!", {2000000001, MaxInteger}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RleFigures, testing::ValuesIn(kFiguresCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A run as long as an Integer allows stores the 800 columns of the grid and no more, and the
// board it asks for goes through the view's own limit.
TEST(ReadRle, HugeRunFillsTheGridRowAndTheViewItHolds)
{
    TempFolder folder;
    TestBoard board;
    ReadRle(nullptr, folder.Write("1.lif", "2147483647o$2147483647o!"), 1);
    for (int x = 1; x <= GridSize; ++x) {
        ASSERT_EQ(Grid[x - 1][0], 1) << x;
        ASSERT_EQ(Grid[x - 1][1], 1) << x;
        ASSERT_EQ(Grid[x - 1][2], 0) << x;
    }
    EXPECT_EQ(board->BoardHeight(), 4);
    EXPECT_EQ(board->BoardWidth(), MaxInteger);
    EXPECT_GT(board->width(), 0);
    const int held = board->width() / board->CellSize();
    for (int x = 0; x < held; ++x) {
        const int live = x >= 1 && x <= GridSize ? 1 : 0;
        ASSERT_EQ(board->Cell(x, 1), live) << x;
        ASSERT_EQ(board->Cell(x, 2), live) << x;
        ASSERT_EQ(board->Cell(x, 3), 0) << x;
    }
}

} // namespace
