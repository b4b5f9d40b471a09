// ReadRle on real files: each case is a file's text and the board it must give.

#include "components/CellDraw.h"
#include "document/Grid.h"
#include "document/LoadPattern.h"
#include "document/ReadLife105.h"
#include "document/ReadRle.h"
#include "platform/TextFile.h"
#include "support/LineModel.h"
#include "support/PatternBoard.h"
#include "support/PatternModel.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

const TCellSet kGlider = {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};

class ReadRleBoards : public testing::TestWithParam<TBoardCase> {};

TEST_P(ReadRleBoards, GiveTheirBoard)
{
    const TBoardCase& c = GetParam();
    TempFolder folder;
    TestBoard board;
    ShowOn(1, ReadRle(folder.Write("1.lif", c.Text)));
    ExpectBoard(board.View(), c.Columns, c.Rows, c.Live);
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
    {"LinesWithXOrYAloneSkipped", "x = 3\ny = 3\nbo$2bo$3o!", 7, 5, kGlider},
    {"CommentMarkCountsOnlyAtTheLineStart", "o#C$o!", 5, 4, {{1, 1}, {1, 2}}},
    // 'x=3,y=3' is decoded: it stores nothing, but its last 3 begins the next line's first run.
    {"HeaderWithoutBlanksLeavesItsCount", "x=3,y=3\nbo$2bo$3o!", 8, 5,
     {{4, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
    {"NameLineDecoded", "#N too\n$o!", 6, 4, {{1, 1}, {2, 1}, {1, 2}}},
    {"NothingAfterEndMark", "bo$2bo$3o!o\no$o!\n3o$", 7, 5, kGlider},
    {"EndMarkInsideCommentIgnored", "#C wow!\nbo$2bo$3o!", 7, 5, kGlider},
    {"CapitalLettersIgnored", "3O!", 4, 2, {}},
    {"OtherBytesIgnored", std::string("\xC0\xFF\x01o\t.\0B$o!", 11), 5, 4, {{1, 1}, {1, 2}}},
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
    {"LargestCount", "2147483647o!", {0, kMaxInteger}},
    {"CountPastTheLargest", "99999999999999999999999o$!", {2, kMaxInteger}},
    {"PositionSum", "2000000000b2000000000o!", {0, kMaxInteger}},
    {"RowSum", Repeat("99999999$", 22) + "o!", {kMaxInteger, 100000000}},
    {"RowEndWidthSum", "2000000000b2000000000$!", {2000000001, kMaxInteger}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RleFigures, testing::ValuesIn(kFiguresCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A run as long as an Integer allows stores the 800 columns of the grid and no more, and the
// board it asks for goes through the view's own limit.
TEST(ReadRle, HugeRunFillsTheGridRowAndTheViewItHolds)
{
    TempFolder folder;
    TestBoard board;
    ShowOn(1, ReadRle(folder.Write("1.lif", "2147483647o$2147483647o!")));
    for (int x = 1; x <= kGridSize; ++x) {
        ASSERT_EQ(Grid[x - 1][0], 1) << x;
        ASSERT_EQ(Grid[x - 1][1], 1) << x;
        ASSERT_EQ(Grid[x - 1][2], 0) << x;
    }
    EXPECT_EQ(board->BoardHeight(), 4);
    EXPECT_EQ(board->BoardWidth(), kMaxInteger);
    EXPECT_GT(board->width(), 0);
    const int held = board->width() / board->CellSize();
    for (int x = 0; x < held; ++x) {
        const int live = x >= 1 && x <= kGridSize ? 1 : 0;
        ASSERT_EQ(board->Cell(x, 1), live) << x;
        ASSERT_EQ(board->Cell(x, 2), live) << x;
        ASSERT_EQ(board->Cell(x, 3), 0) << x;
    }
}

// Random text of runs, counts, row ends, end marks, skipped lines and stray bytes, including
// runs that cross column 800 and rows past row 800, to hold the decoder's straight-line path
// against the plain model.
std::string RandomRle(std::mt19937& random)
{
    static const char* const kPieces[] = {"o", "b", "$", "2o", "3b", "12o", "797b", "5$", "799$",
                                          "0o", "00b", "O", "B", " ", "\t", ".", "#", "9", "\r\n",
                                          "\n  ", "\n#C o!\n", "\nx = 1, y = 2\n", "!"};
    std::string text;
    const int pieces = static_cast<int>(random() % 400);
    for (int i = 0; i < pieces; ++i) {
        const std::size_t k = random() % std::size(kPieces);
        // The end mark ends decoding, so let it come rarely.
        if (std::string_view(kPieces[k]) == "!" && random() % 8 != 0)
            continue;
        text += kPieces[k];
    }
    return text;
}

TEST(DecodeRle, MatchesAPlainReadingOfRandomText)
{
    TempFolder folder;
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        const std::string text = RandomRle(random);
        const std::string path = folder.Write("1.lif", text);
        const TModelPattern plain = ModelRle(ModelLines(text));
        std::vector<std::int32_t> grid(kGridSize * kGridSize, 0);
        for (const auto& [x, y] : plain.Live)
            grid[static_cast<std::size_t>((x - 1) * kGridSize + (y - 1))] = 1;

        TTextReader file(path);
        ClearGrid();
        const TFigures figures = DecodeRle(file);
        ASSERT_EQ(figures.Height, plain.Height) << text;
        ASSERT_EQ(figures.Width, plain.Width) << text;
        ASSERT_EQ(std::memcmp(Grid, grid.data(), sizeof(Grid)), 0) << text;
    }
}

} // namespace
