// ReadRle on real files: each case is a file's text and the board it must give.

#include "components/CellDraw.h"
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
    ExpectReadBoard(GetParam(), [](const std::string& fileName) { return ReadRle(fileName); });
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
    // Columns and rows past 800 are held like any other.
    {"RunFromColumn799GoesOnPast800", "798b5o!", 807, 2, {{799, 1}, {800, 1}, {801, 1}, {802, 1}, {803, 1}}},
    {"CellInColumn801Kept", "800bo$o!", 805, 4, {{801, 1}, {1, 2}}},
    {"CellInRow801Kept", Repeat("o$", 800) + "o!", 5, 803, [] {
         TCellSet column;
         for (int y = 1; y <= 801; ++y)
             column.insert({1, y});
         return column;
     }()},
    // The wide pattern the board of an oscillator collection was cut from: 8 cells, not 4.
    {"WiderThan800", "2o798b2o$2o798b2o!", 806, 4,
     {{1, 1}, {2, 1}, {801, 1}, {802, 1}, {1, 2}, {2, 2}, {801, 2}, {802, 2}}},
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
    const TFigures figures = DecodeRle(file).Figures;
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

// A run as long as an Integer allows is held whole, at no more cost than a short one, and the
// board it asks for goes through the view's own limit.
TEST(ReadRle, HugeRunIsHeldWholeAndTheViewShowsWhatItHolds)
{
    TempFolder folder;
    TestBoard board;
    const std::optional<TPattern> pattern = ReadRle(folder.Write("1.lif", "2147483647o$2147483647o!"));
    ASSERT_TRUE(pattern);
    // Its last cell would stand in column 2147483647, on no board.
    EXPECT_EQ(pattern->Live.Count(), 2u * (kMaxInteger - 1));
    EXPECT_EQ(pattern->Live.Bounds(), (life::Rect{1, 1, kMaxInteger - 1, 2}));
    EXPECT_LT(pattern->Live.MemoryUsed(), 100u);
    ShowOn(1, pattern);
    EXPECT_EQ(board->BoardHeight(), 4);
    EXPECT_EQ(board->BoardWidth(), kMaxInteger);
    EXPECT_GT(board->width(), 0);
    const int held = board->width() / board->CellSize();
    for (int x = 0; x < held; ++x) {
        const int live = x >= 1 ? 1 : 0;
        ASSERT_EQ(board->Cell(x, 1), live) << x;
        ASSERT_EQ(board->Cell(x, 2), live) << x;
        ASSERT_EQ(board->Cell(x, 3), 0) << x;
    }
}

// Random text of runs, counts, row ends, end marks, skipped lines, stray bytes and the letters
// of the multi-state alphabet, including runs that cross column 800 and rows past row 800, to
// hold the decoder's straight-line path against the plain model, read plain and headed.
std::string RandomRle(std::mt19937& random)
{
    static const char* const kPieces[] = {"o", "b", "$", "2o", "3b", "12o", "797b", "5$", "799$",
                                          "0o", "00b", "O", "B", " ", "\t", ".", "#", "9", "\r\n",
                                          "\n  ", "\n#C o!\n", "\nx = 1, y = 2\n", "!", "A", "3X", "pA", "yO", "2q", ".", "12B"};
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
        for (const bool headed : {false, true}) {
            const TModelPattern plain = ModelRle(ModelLines(text), headed);
            TTextReader file(path);
            const TPattern pattern = headed ? DecodeHeadedRle(file) : DecodeRle(file);
            ASSERT_EQ(pattern.Figures.Height, plain.Height) << text;
            ASSERT_EQ(pattern.Figures.Width, plain.Width) << text;
            ASSERT_EQ(ModelCellsOf(pattern), plain.Cells) << text;
        }
    }
}

} // namespace
