// Collections opened as a user opens them, each case a small collection and what its chunks must
// hold: every pattern read whole and in its own notation (headed RLE, Life 1.05 blocks, Life
// 1.06, macrocell, cells of several states), named from the lines above it, and pattern lines
// that make no board still shown as text.

#include "app/Globals.h"
#include "app/boards/LivingBoard.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"
#include "support/PatternModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one chunk of an opened collection holds.
struct TChunkExpected {
    int Number;
    TChunkFormat Format;
    std::string Prose;   // the prose box's text
    int Columns = 0;     // the board's size, when it has one
    int Rows = 0;
    TModelCells Cells = {};   // (row, column) -> state
    std::string Name = {};
    std::vector<std::string> Comments = {};
    std::string PatternText = {};   // the lines shown as text where no board stands
};

struct TCollectionCase {
    const char* Name;
    std::string Text;
    int Chunks;
    std::vector<TChunkExpected> Expected;
};

void PrintTo(const TCollectionCase& c, std::ostream* out)
{
    *out << c.Name;
}

// (row, column) cells of state 1 from "row column" pairs written as (column, row) like the boards.
TModelCells Live(std::initializer_list<std::pair<std::int64_t, std::int64_t>> columnRow)
{
    TModelCells cells;
    for (const auto& [x, y] : columnRow)
        cells[{y, x}] = 1;
    return cells;
}

const TModelCells kGlider = Live({{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});

class OpenedCollections : public testing::TestWithParam<TCollectionCase> {};

TEST_P(OpenedCollections, HoldEveryPatternWhole)
{
    const TCollectionCase& c = GetParam();
    FormFixture fixture;
    fixture.Open(c.Text);
    ASSERT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    ASSERT_EQ(ChunkCount, c.Chunks);
    for (const TChunkExpected& e : c.Expected) {
        SCOPED_TRACE("chunk " + std::to_string(e.Number));
        const TChunkRecord& record = Document.Chunk(e.Number);
        EXPECT_EQ(record.Format, e.Format);
        EXPECT_EQ(MemoViews.at(static_cast<std::size_t>(e.Number))->Text().toStdString(), e.Prose);
        const TCellDraw& view = *BoardViews.at(static_cast<std::size_t>(e.Number));
        if (record.HasBoard()) {
            EXPECT_EQ(view.BoardWidth(), e.Columns);
            EXPECT_EQ(view.BoardHeight(), e.Rows);
            EXPECT_EQ(ModelCellsOf(record.Pattern), e.Cells);
            for (const auto& [place, state] : e.Cells) {
                if (place.second < view.HeldColumns() && place.first < view.HeldRows()) {
                    EXPECT_EQ(view.Cell(static_cast<int>(place.second), static_cast<int>(place.first)), state);
                }
            }
        }
        EXPECT_EQ(record.PatternName.toStdString(), e.Name);
        std::vector<std::string> comments;
        for (const QString& comment : record.PatternComments)
            comments.push_back(comment.toStdString());
        EXPECT_EQ(comments, e.Comments);
        const TMemo* text = static_cast<std::size_t>(e.Number) < PatternTextViews.size()
            ? PatternTextViews[static_cast<std::size_t>(e.Number)]
            : nullptr;
        EXPECT_EQ(text ? text->Text().toStdString() : std::string(), e.PatternText);
        EXPECT_EQ(record.PatternText.has_value(), text != nullptr);
    }
}

const TCollectionCase kCollections[] = {
    // Headed RLE: a size line and the lines up to the one with "!" are one pattern, whatever
    // letters they lack.
    {"BlinkerBelowItsSizeLine", "A blinker\r\nx = 3, y = 1\r\n3o!\r\nThe end\r\n", 2,
     {{1, TChunkFormat::Rle, "A blinker\nx = 3, y = 1", 7, 2, Live({{1, 1}, {2, 1}, {3, 1}})}}},
    {"BlockBelowItsSizeLine", "x = 2, y = 2, rule = B3/S23\r\n2o$2o!\r\n", 1,
     {{1, TChunkFormat::Rle, "x = 2, y = 2, rule = B3/S23", 6, 4, Live({{1, 1}, {2, 1}, {1, 2}, {2, 2}})}}},
    {"OneCell", "x = 1, y = 1\r\no!\r\n", 1, {{1, TChunkFormat::Rle, "x = 1, y = 1", 5, 2, Live({{1, 1}})}}},
    {"EndMarkAloneOnItsLine", "Glider\r\nx = 3, y = 3\r\nbo$2bo$3o\r\n!\r\nAfter\r\n", 2,
     {{1, TChunkFormat::Rle, "Glider\nx = 3, y = 3", 7, 5, kGlider}, {2, TChunkFormat::Absent, "After"}}},
    {"SizeLineWithoutBlanks", "x=3,y=3\r\nbo$2bo$3o!\r\n", 1, {{1, TChunkFormat::Rle, "x=3,y=3", 7, 5, kGlider}}},
    // Without a size line the detection is as it was: these make no board, and "boo!" is prose.
    {"NoSizeLineNoBoard", "Say boo!\r\n3o!\r\nend\r\n", 2,
     {{1, TChunkFormat::None, "Say boo!", 0, 0, {}, "", {}, "3o!"}, {2, TChunkFormat::Absent, "end"}}},
    {"WordWithoutSizeLineIsNoRle", "boo!\r\n", 1, {{1, TChunkFormat::None, "", 0, 0, {}, "", {}, "boo!"}}},
    // A line that is no RLE body before the "!" ends the try: the lines go as the classifier
    // judges them.
    {"SizeLineOverProse", "x = 3, y = 1\r\n3o\r\nthat was no pattern!\r\n", 2,
     {{1, TChunkFormat::None, "x = 3, y = 1", 0, 0, {}, "", {}, "3o"}}},
    // Names and comments above the size line stay prose and name the pattern.
    {"NameAndComments",
     "#N Glider\r\n#O Richard K. Guy\r\n#C The smallest spaceship.\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n", 1,
     {{1, TChunkFormat::Rle, "#N Glider\n#O Richard K. Guy\n#C The smallest spaceship.\nx = 3, y = 3, rule = B3/S23", 7,
       5, kGlider, "Glider", {"#O Richard K. Guy", "#C The smallest spaceship."}}}},
    // Patterns past 800 cells are whole.
    {"WiderThan800", "x = 802, y = 2\r\n2o798b2o$2o798b2o!\r\n", 1,
     {{1, TChunkFormat::Rle, "x = 802, y = 2", 806, 4,
       Live({{1, 1}, {2, 1}, {801, 1}, {802, 1}, {1, 2}, {2, 2}, {801, 2}, {802, 2}})}}},
    // Cells of several states.
    {"MultiStateRle", "x = 4, y = 2, rule = HPP\r\n.O.A$AO.O!\r\n", 1,
     {{1, TChunkFormat::Rle, "x = 4, y = 2, rule = HPP", 8, 4,
       TModelCells{{{1, 2}, 15}, {{1, 4}, 1}, {{2, 1}, 1}, {{2, 2}, 15}, {{2, 4}, 15}}}}},
    {"StatesPastX", "x = 3, y = 1, rule = Something\r\npA2yO!\r\n", 1,
     {{1, TChunkFormat::Rle, "x = 3, y = 1, rule = Something", 7, 2,
       TModelCells{{{1, 1}, 25}, {{1, 2}, 255}, {{1, 3}, 255}}}}},
    // Life 1.05 blocks stand at their positions; the lines above the first block stay prose.
    {"Life105Blocks",
     "#Life 1.05\r\n#D Two blinkers\r\n#N\r\n#P 0 0\r\n.*.\r\n.*.\r\n.*.\r\n#P 10 0\r\n.*.\r\n.*.\r\n.*.\r\n", 1,
     {{1, TChunkFormat::Life105, "#Life 1.05\n#D Two blinkers\n#N", 15, 6,
       Live({{2, 1}, {2, 2}, {2, 3}, {12, 1}, {12, 2}, {12, 3}}), "", {"#D Two blinkers"}}}},
    {"Life105BlockBelowAPositionWithoutZero", "Blocks\r\n#P 1 1\r\n**.\r\n#P 4 3\r\n.*\r\n", 1,
     {{1, TChunkFormat::Life105, "Blocks", 7, 6, Live({{1, 1}, {2, 1}, {5, 3}})}}},
    // Life 1.06 coordinates.
    {"Life106Glider", "#Life 1.06\r\n0 -1\r\n1 0\r\n-1 1\r\n0 1\r\n1 1\r\nThat was a glider.\r\n", 2,
     {{1, TChunkFormat::Life106, "#Life 1.06", 5, 5, kGlider}, {2, TChunkFormat::Absent, "That was a glider."}}},
    // Macrocell: Golly's boat, five cells.
    {"MacrocellBoat", "[M2] (golly 3.3)\r\n#R B3/S23\r\n$$$$$$$**$\r\n*.*$.*$\r\n4 0 1 0 2\r\n", 1,
     {{1, TChunkFormat::Macrocell, "[M2] (golly 3.3)", 5, 5, Live({{1, 1}, {2, 1}, {1, 2}, {3, 2}, {2, 3}})}}},
    // Prose and pattern lines around them split as before.
    {"ProseBetween", "Intro\r\nbo$2bo$3o!\r\nMiddle\r\n.*.\r\n", 2,
     {{1, TChunkFormat::Rle, "Intro", 7, 5, kGlider}, {2, TChunkFormat::Life105, "Middle", 5, 4, Live({{2, 1}})}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OpenedCollections, testing::ValuesIn(kCollections),
                         [](const auto& info) { return std::string(info.param.Name); });

// A board of more than two states says when it is run that its rule cannot run it, and stays as
// it was: a rule table, or a rule of fewer states than the cells have.
TEST(OpenedCollections, BoardsOfMoreStatesAreNeverRunUnderAnotherRule)
{
    const struct {
        const char* collection;
        const char* message;
    } cases[] = {
        {"x = 4, y = 2, rule = HPP\r\n.O.A$AO.O!\r\n", "HPP"},
        {"x = 3, y = 1, rule = B2/S/C3\r\nACA!\r\n", "B2/S/C3"},
        {"x = 3, y = 1, rule = B3/S23\r\nABA!\r\n", "3 states"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collection);
        FormFixture fixture;
        fixture.Open(c.collection);
        ASSERT_TRUE(FormFixture::Messages().isEmpty());
        TLivingBoard* board = TLivingBoard::Of(BoardViews.at(1));
        ASSERT_NE(board, nullptr);
        board->Step(1);
        FormFixture::Settle();
        ASSERT_EQ(FormFixture::Messages().size(), 1);
        EXPECT_TRUE(FormFixture::Messages().first().contains(c.message)) << FormFixture::Messages().first().toStdString();
        EXPECT_EQ(board->Generation(), 0u);
        EXPECT_TRUE(board->AtStart());
    }
}

// States are drawn in their own colours: state 1 navy as ever, others readable and apart; a
// Generations rule's dying states fade from navy towards the cream.
TEST(OpenedCollections, StatesAreDrawnInTheirColours)
{
    FormFixture fixture;
    fixture.Open("x = 4, y = 1, rule = B2/S/C4\r\nABC!\r\nx = 2, y = 1, rule = WireWorld\r\nAB!\r\n");
    ASSERT_EQ(ChunkCount, 2);
    const auto interior = [](int chunk, int column) {
        const TCellDraw& view = *BoardViews.at(static_cast<std::size_t>(chunk));
        return view.Bitmap().Pixel(column * view.CellSize() + 3, view.CellSize() + 3);
    };
    const TColor alive = interior(1, 1), dying = interior(1, 2), fainter = interior(1, 3);
    EXPECT_EQ(alive, clNavy);
    const auto brightness = [](TColor c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    EXPECT_LT(brightness(alive), brightness(dying));
    EXPECT_LT(brightness(dying), brightness(fainter));
    EXPECT_LT(brightness(fainter), brightness(clCream));
    EXPECT_EQ(interior(2, 1), clNavy);
    EXPECT_NE(interior(2, 2), clNavy);
    EXPECT_NE(interior(2, 2), clCream);
    EXPECT_NE(interior(2, 2), dying);
}

} // namespace
