/*
 * Puts patterns on bare board widgets and compares what they show with sets of (column, row)
 * pairs. A TestBoard enters its view in the global BoardViews, where ShowOn finds it by number, so
 * one must exist before anything is shown. ExpectBoard then checks the size in cells, the size in
 * pixels and the live cells.
 */
#include "support/PatternBoard.h"

#include "app/Globals.h"
#include "app/window/TransferGrid.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "document/LoadPattern.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

TestBoard::TestBoard(int number) : view_(new TCellDraw(nullptr))
{
    // A fresh QWidget has a default size that is not zero, which would fail ExpectBoard's pixel
    // check for a board of no cells.
    view_->resize(0, 0);
    if (BoardViews.size() <= static_cast<std::size_t>(number))
        BoardViews.resize(static_cast<std::size_t>(number) + 1, nullptr);
    BoardViews[static_cast<std::size_t>(number)] = view_;
}

TestBoard::~TestBoard()
{
    // Empties the whole list, entries of other boards included, before the view is deleted, so no
    // pointer to it stays behind.
    BoardViews.clear();
    delete view_;
}

TCellSet LiveCells(const TCellDraw& view)
{
    TCellSet live;
    // Only the first 1000 columns and rows are scanned, which bounds the work on huge boards; live
    // cells beyond them are not reported.
    const int columns = std::min(view.BoardWidth(), 1000);
    const int rows = std::min(view.BoardHeight(), 1000);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (view.Cell(c, r) != 0)
                live.insert({c, r});
    return live;
}

void PrintTo(const TBoardCase& c, std::ostream* out)
{
    *out << c.Name;
}

void ExpectBoard(const TCellDraw& view, int columns, int rows, const TCellSet& live)
{
    EXPECT_EQ(view.BoardWidth(), columns);
    EXPECT_EQ(view.BoardHeight(), rows);
    EXPECT_EQ(view.width(), columns * view.CellSize());
    EXPECT_EQ(view.height(), rows * view.CellSize());
    EXPECT_EQ(LiveCells(view), live);
}

TPattern PatternOf(TFigures figures, const TCellSet& live)
{
    // A set of pairs is ordered by column first; the cells go in by rows.
    std::vector<TCellRun> runs;
    // Each cell becomes a run of length one with its row first: (2, 5) gives {5, 2, 1}.
    for (const auto& [x, y] : live)
        runs.push_back({y, x, 1});
    TPattern pattern;
    pattern.Figures = figures;
    pattern.Live = CellsOfRuns(std::move(runs), kPatternMemoryLimit);
    return pattern;
}

TCellSet PatternCells(const TPattern& pattern)
{
    TCellSet cells;
    pattern.ForEachCell([&](const life::Cell& cell) { cells.insert({cell.X, cell.Y}); });
    return cells;
}

void ShowOn(int number, const std::optional<TPattern>& pattern)
{
    // Without a pattern the board stays as it was.
    if (pattern)
        TransferGrid(*BoardViews.at(static_cast<std::size_t>(number)), *pattern);
}

void ExpectReadBoard(const TBoardCase& c, const std::function<std::optional<TPattern>(const std::string&)>& read)
{
    TempFolder folder;
    TestBoard board;
    ShowOn(1, read(folder.Write("1.lif", c.Text)));
    ExpectBoard(board.View(), c.Columns, c.Rows, c.Live);
}

void LoadAndShow(const std::string& fileName, int number)
{
    LoadPattern(fileName, number);
    const TChunkRecord& record = Document.Chunk(number);
    if (record.HasBoard())
        ShowOn(number, record.Pattern);
}
