#pragma once
// A chunk's board view as the Open command leaves it just before LoadPattern, and the checks of
// what a reader made of it.

#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "document/Pattern.h"

#include <functional>
#include <optional>

class TCellDraw;

// A new view stored in BoardViews[number] (the vector grown to hold it) and given 0 x 0 pixels,
// as the Open command does before it loads the chunk's pattern. Freed, and BoardViews emptied,
// at the end.
class TestBoard {
public:
    explicit TestBoard(int number = 1);
    ~TestBoard();
    TestBoard(const TestBoard&) = delete;
    TestBoard& operator=(const TestBoard&) = delete;

    TCellDraw& View() const { return *view_; }
    TCellDraw* operator->() const { return view_; }

private:
    TCellDraw* view_;
};

// Cells as (column, row).
using TCellSet = std::set<std::pair<int, int>>;

// The live cells of a view, looked for in its first 1,000 columns and rows.
TCellSet LiveCells(const TCellDraw& view);

// A file's text and the board a reader should make of it.
struct TBoardCase {
    const char* Name;
    std::string Text;
    int Columns;
    int Rows;
    TCellSet Live;
};

void PrintTo(const TBoardCase& c, std::ostream* out);

// Checks the board size, the view's pixel size (the board size times CellSize) and the live cells.
void ExpectBoard(const TCellDraw& view, int columns, int rows, const TCellSet& live);

// A pattern of the given figures and cells of state 1, as a reader would give it.
TPattern PatternOf(TFigures figures, const TCellSet& live);
// The cells of state 1 a pattern holds, whole.
TCellSet PatternCells(const TPattern& pattern);

// What the Open command does with a pattern a reader decoded: shows it on BoardViews[number].
// Nothing happens without a pattern (a missing file).
void ShowOn(int number, const std::optional<TPattern>& pattern);
// The case's text, written to a file, read by `read` (a reader given the file's name) and shown
// on a new board 1, gives the case's board.
void ExpectReadBoard(const TBoardCase& c, const std::function<std::optional<TPattern>(const std::string&)>& read);
// LoadPattern of chunk `number`, then its pattern shown on BoardViews[number] when the verdict
// gives it a board, as the Open command does.
void LoadAndShow(const std::string& fileName, int number);
