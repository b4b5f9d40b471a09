#include "components/CellDraw.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

struct THeldBoard {
    int columns;
    int rows;
};

// How much of a board the view holds, decided here alone. BoardWidth and BoardHeight keep
// whatever values are assigned to them; the view holds, draws and sizes itself to the top-left
// part of that board which it can draw:
// - at most 32,767 pixels on a side, the most Qt's raster engine paints (so no pixel position
//   overflows either);
// - at most 512 MiB for the bitmap and the cell values together. A board over that is cut to its
//   top-left part, the longer side first and as nearly square as the budget allows, so that the
//   cells near the top-left corner, where every pattern is placed, show whatever size the board
//   was given;
// - nothing at all when a board size or the cell size is below 1.
// Cells outside the held part stay 0 for good: SetCell stores and paints nothing there.
constexpr std::int64_t MaxSidePixels = 32767;
constexpr std::int64_t MaxBytes = std::int64_t{512} << 20;

THeldBoard HeldBoard(TBoardSize width, TBoardSize height, TCellSize cellSize)
{
    if (width < 1 || height < 1 || cellSize < 1 || cellSize > MaxSidePixels)
        return {0, 0};
    const std::int64_t side = MaxSidePixels / cellSize;
    std::int64_t columns = std::min<std::int64_t>(width, side);
    std::int64_t rows = std::min<std::int64_t>(height, side);
    const std::int64_t bytesPerCell = std::int64_t{cellSize} * cellSize * 4 + 4;
    const std::int64_t maxCells = MaxBytes / bytesPerCell;
    if (columns * rows > maxCells) {
        const auto square = static_cast<std::int64_t>(std::sqrt(static_cast<double>(maxCells)));
        if (columns <= square)
            rows = maxCells / columns;
        else if (rows <= square)
            columns = maxCells / rows;
        else
            columns = rows = square;
    }
    return {static_cast<int>(columns), static_cast<int>(rows)};
}

// A new picture of the empty board: cream, the vertical grid lines, then the horizontal ones
// (each fifth gray, the others silver; the last of each lies just outside the bitmap), then the
// gray border over them.
std::shared_ptr<TBitmap> EmptyBoard(int columns, int rows, int cellSize)
{
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetWidth(columns * cellSize);
    bitmap->SetHeight(rows * cellSize);
    const int w = bitmap->Width();
    const int h = bitmap->Height();
    TCanvas& canvas = bitmap->Canvas();
    canvas.BrushColor = clCream;
    canvas.FillRect(0, 0, w, h);
    for (int i = 1; i <= columns; ++i) {
        canvas.PenColor = i % 5 == 0 ? clGray : clSilver;
        canvas.MoveTo(i * cellSize, 0);
        canvas.LineTo(i * cellSize, h);
    }
    for (int j = 1; j <= rows; ++j) {
        canvas.PenColor = j % 5 == 0 ? clGray : clSilver;
        canvas.MoveTo(0, j * cellSize);
        canvas.LineTo(w, j * cellSize);
    }
    canvas.PenColor = clGray;
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.LineTo(0, 0);
    return bitmap;
}

// The empty board of a size, drawn once for all the views that show it while they last: a
// document of many prose chunks has many views on the same unchanged board.
std::shared_ptr<TBitmap> SharedEmptyBoard(int columns, int rows, int cellSize)
{
    static std::map<std::array<int, 3>, std::weak_ptr<TBitmap>> boards;
    std::weak_ptr<TBitmap>& entry = boards[{columns, rows, cellSize}];
    std::shared_ptr<TBitmap> board = entry.lock();
    if (!board) {
        board = EmptyBoard(columns, rows, cellSize);
        entry = board;
        std::erase_if(boards, [](const auto& other) { return other.second.expired(); });
    }
    return board;
}

}   // namespace

TCellDraw::TCellDraw(QWidget* owner)
    : QWidget(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Rebuild();
}

// The bitmap and the cells go first, then the widget; the palette goes last, with the fields.
TCellDraw::~TCellDraw()
{
    FBitmap.reset();
    std::vector<std::int32_t>().swap(FCells);
}

void TCellDraw::SetBoardWidth(TBoardSize value)
{
    Change(FBoardWidth, value);
}

void TCellDraw::SetBoardHeight(TBoardSize value)
{
    Change(FBoardHeight, value);
}

void TCellDraw::SetCellSize(TCellSize value)
{
    Change(FCellSize, value);
}

void TCellDraw::Change(std::int32_t& field, std::int32_t value)
{
    if (value == field)
        return;
    field = value;
    Rebuild();
    repaint();
}

// Sizes the control to the board and forgets the cells and the picture; the empty board is
// drawn when its pixels are first needed (Board, SetCell).
void TCellDraw::Rebuild()
{
    const THeldBoard held = HeldBoard(FBoardWidth, FBoardHeight, FCellSize);
    FHeldColumns = held.columns;
    FHeldRows = held.rows;
    resize(FHeldColumns * FCellSize, FHeldRows * FCellSize);
    FBitmap.reset();
    std::vector<std::int32_t>().swap(FCells);
}

const TBitmap& TCellDraw::Board() const
{
    if (!FBitmap)
        FBitmap = SharedEmptyBoard(FHeldColumns, FHeldRows, FCellSize);
    return *FBitmap;
}

bool TCellDraw::Holds(int column, int row) const
{
    return column >= 0 && row >= 0 && column < FHeldColumns && row < FHeldRows;
}

std::size_t TCellDraw::Index(int column, int row) const
{
    return static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(FHeldColumns);
}

void TCellDraw::SetCell(int column, int row, std::int32_t value)
{
    if (!Holds(column, row) || Cell(column, row) == value)
        return;
    // The first change gives the view a picture and cells of its own.
    if (FCells.empty()) {
        std::vector<std::int32_t> cells(static_cast<std::size_t>(FHeldColumns) * static_cast<std::size_t>(FHeldRows), 0);
        FBitmap = EmptyBoard(FHeldColumns, FHeldRows, FCellSize);
        FCells = std::move(cells);
    }
    FCells[Index(column, row)] = value;
    TCanvas& canvas = FBitmap->Canvas();
    canvas.BrushColor = clNavy;
    canvas.FillRect(column * FCellSize + 1, row * FCellSize + 1, (column + 1) * FCellSize, (row + 1) * FCellSize);
}

std::int32_t TCellDraw::Cell(int column, int row) const
{
    if (!Holds(column, row) || FCells.empty())
        return 0;
    return FCells[Index(column, row)];
}

void TCellDraw::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Board().Image());
}
