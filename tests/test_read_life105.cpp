// ReadLife105 on real files: each case is a file's text and the board it must give.

#include "components/CellDraw.h"
#include "document/LoadPattern.h"
#include "document/ReadLife105.h"
#include "support/PatternBoard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class ReadLife105Boards : public testing::TestWithParam<TBoardCase> {};

TEST_P(ReadLife105Boards, GiveTheirBoard)
{
    ExpectReadBoard(GetParam(), [](const std::string& fileName) { return ReadLife105(fileName); });
}

TCellSet Column(int x, int firstRow, int lastRow)
{
    TCellSet cells;
    for (int y = firstRow; y <= lastRow; ++y)
        cells.insert({x, y});
    return cells;
}

const TBoardCase kLife105Cases[] = {
    {"AllLinesSkipped", "#Life 1.05\n#D a glider\n#N\n#R 23/3\n#P -1 -1\n.*.!\n", 2, 3, {}},
    {"GliderAfterHeaderLines", "#Life 1.05\n#D glider\n#N\n#P -1 -1\n.*.\n..*\n***\n", 5, 6,
     {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
    // A "$" stores ten dead cells and hides the nine characters after it; the tenth counts
    // only when it is a live mark.
    {"DollarHidesNineAndTheTenthIsLive", "*$***********", 15, 4, {{1, 1}, {12, 1}, {13, 1}}},
    {"DollarAtTheTenthHidesNothing", "$*********$***", 16, 4, {{12, 1}, {13, 1}, {14, 1}}},
    {"DollarsTenthIsTheLastCharacter", "$*********O", 13, 4, {{11, 1}}},
    {"DollarNearTheLineEnd", "**$*****\n*", 10, 5, {{1, 1}, {2, 1}, {1, 2}}},
    {"LineWithEndMarkOrHashSkippedWhole", ".*.\n*.*!\n**#\n.*.", 5, 5, {{2, 1}, {2, 2}}},
    // Each block stands at its position, the topmost line in row 1 and the leftmost start in
    // column 1.
    {"BlocksPlacedAtTheirPositions", "#P -1 -1\n**\n*.\n#P 5 5\n.*\n**\n", 10, 11,
     {{1, 1}, {2, 1}, {1, 2}, {8, 7}, {7, 8}, {8, 8}}},
    {"TwoBlinkersSideBySide", "#Life 1.05\n#P 0 0\n.*.\n.*.\n.*.\n#P 10 0\n.*.\n.*.\n.*.\n", 15, 6,
     {{2, 1}, {2, 2}, {2, 3}, {12, 1}, {12, 2}, {12, 3}}},
    {"BlockAboveTheFirst", "#P 0 5\n*\n#P 0 0\n.*\n", 4, 9, {{1, 6}, {2, 1}}},
    {"LinesBeforeTheFirstPositionAtZero", "*\n#P 2 1\n*\n", 5, 5, {{1, 1}, {3, 2}}},
    {"MalformedPositionIsSkipped", "*\n#P 2\n*\n#P 1 2 3\n*", 3, 6, {{1, 1}, {1, 2}, {1, 3}}},
    {"BlankLinesLeaveNoRow", "*\n\n\r\n  \n*", 3, 5, {{1, 1}, {1, 2}}},
    {"IndentDroppedTrailingBlanksWiden", "   .*.\n\t*.*   ", 8, 5, {{2, 1}, {1, 2}, {3, 2}}},
    {"AllLiveMarksAndOtherBytesDead", "*xO o0\xD0\x01", 10, 4, {{1, 1}, {3, 1}, {5, 1}, {6, 1}}},
    // Columns and rows past 800 are held like any other.
    {"LineOver800Characters", std::string(799, '.') + "***", 804, 4, {{800, 1}, {801, 1}, {802, 1}}},
    {"MoreThan800Lines", Repeat("*.\r\n", 801), 4, 804, Column(1, 1, 801)},
    // 240 rows by 320 columns is what a new view already holds.
    {"BoardOfTheNewViewsSize", "*" + std::string(316, '.') + "*\n" + Repeat(".\r\n", 236), 320, 240,
     {{1, 1}, {318, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadLife105Boards, testing::ValuesIn(kLife105Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
