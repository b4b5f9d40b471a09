#include "components/CellDraw.h"

#include "components/BoardPicture.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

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
// - at most 512 MiB for the whole picture, should Bitmap() make it, and the cell values
//   together. A board over that is cut to its top-left part, the longer side first and as nearly
//   square as the budget allows, so that the cells near the top-left corner, where every pattern
//   is placed, show whatever size the board was given;
// - nothing at all when a board size or the cell size is below 1.
// Cells outside the held part stay 0 for good: SetCell stores and paints nothing there.
constexpr std::int64_t kMostHeldBytes = std::int64_t{512} << 20;

THeldBoard HeldBoard(TBoardSize width, TBoardSize height, TCellSize cellSize)
{
    if (width < 1 || height < 1 || cellSize < 1 || cellSize > kLargestPaintedSide)
        return {0, 0};
    const std::int64_t side = kLargestPaintedSide / cellSize;
    std::int64_t columns = std::min<std::int64_t>(width, side);
    std::int64_t rows = std::min<std::int64_t>(height, side);
    const std::int64_t bytesPerCell = std::int64_t{cellSize} * cellSize * 4 + 4;
    const std::int64_t maxCells = kMostHeldBytes / bytesPerCell;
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

// The memory of the cells of all views together. A small file can ask for many boards of
// millions of cells each, which would otherwise take all the machine's memory and end the
// program; past the budget, a board's first change raises instead, which ends the command that
// fills it with a message. 2 GiB holds some 3,000 boards of 800 x 800 cells.
std::size_t CellMemoryInAll = 0;

// Paints that could not have the band of pixels they draw into.
std::size_t PaintsWithoutMemoryInAll = 0;

// A byte and a mark for every cell.
std::size_t CellMemory(std::size_t cells)
{
    return cells + (cells + 7) / 8;
}

// Counts `bytes` more of cells, or raises, counting nothing, when they would pass the budget.
void TakeCellMemory(std::size_t bytes, int columns, int rows)
{
    if (bytes > TCellDraw::CellMemoryBudget - std::min(CellMemoryInAll, TCellDraw::CellMemoryBudget))
        throw std::runtime_error("Not enough memory is left to show a board of " + std::to_string(columns) + " x "
                                 + std::to_string(rows)
                                 + " cells: the boards of this document are too large to show together.");
    CellMemoryInAll += bytes;
}

}   // namespace

std::size_t TCellDraw::CellMemoryBudget = std::size_t{2} << 30;

std::size_t TCellDraw::CellMemoryInUse()
{
    return CellMemoryInAll;
}

std::size_t TCellDraw::PaintsWithoutMemory()
{
    return PaintsWithoutMemoryInAll;
}

TCellDraw::TCellDraw(QWidget* owner)
    : QWidget(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Rebuild();
}

// What takes the view's events goes first, while the view is whole; then the bitmap and the cells,
// then the widget; the palette goes last, with the fields.
TCellDraw::~TCellDraw()
{
    delete std::exchange(FEvents, nullptr);
    FBitmap.reset();
    ReleaseCells();
}

void TCellDraw::GiveEvents(TCellDrawEvents* events)
{
    FEvents = events;
}

bool TCellDraw::event(QEvent* event)
{
    return (FEvents && FEvents->ViewEvent(event)) || QWidget::event(event);
}

void TCellDraw::ReleaseCells()
{
    CellMemoryInAll -= CellMemory(FCells.size()) + (FWideCells ? FWideCells->size() * sizeof(std::int32_t) : 0);
    std::vector<std::uint8_t>().swap(FCells);
    FWideCells.reset();
    std::vector<bool>().swap(FPainted);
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

void TCellDraw::SetBoardSize(TBoardSize width, TBoardSize height)
{
    FBoardWidth = width;
    FBoardHeight = height;
    Rebuild();
    repaint();
}

TCellSize TCellDraw::ZoomedCellSize(int columns, int rows, TCellSize cellSize)
{
    const auto heldWhole = [columns, rows](TCellSize size) {
        const THeldBoard held = HeldBoard(columns, rows, size);
        return held.columns == columns && held.rows == rows;
    };
    cellSize = std::max(1, cellSize);
    while (cellSize > 1 && !heldWhole(cellSize))
        --cellSize;
    return cellSize;
}

QSize TCellDraw::ZoomedSize(TCellSize cellSize) const
{
    if (FStage)
        return size();
    const TCellSize zoomed = ZoomedCellSize(FHeldColumns, FHeldRows, cellSize);
    return {FHeldColumns * zoomed, FHeldRows * zoomed};
}

void TCellDraw::Zoom(TCellSize cellSize)
{
    cellSize = ZoomedCellSize(FHeldColumns, FHeldRows, cellSize);
    if (cellSize == FCellSize)
        return;
    FCellSize = cellSize;
    FBare = cellSize == 1;
    FBitmap.reset();
    if (!FStage)
        resize(BoardPixels());
    update();
}

void TCellDraw::Change(std::int32_t& field, std::int32_t value)
{
    if (value == field)
        return;
    field = value;
    Rebuild();
    repaint();
}

// Sizes the control to the board and forgets the cells, their paint and the picture: what is
// shown from now on is the empty board.
void TCellDraw::Rebuild()
{
    const THeldBoard held = HeldBoard(FBoardWidth, FBoardHeight, FCellSize);
    FHeldColumns = held.columns;
    FHeldRows = held.rows;
    FBare = false;
    FStage.reset();
    resize(BoardPixels());
    FBitmap.reset();
    FStates = false;
    ReleaseCells();
}

TBoardPicture TCellDraw::Picture() const
{
    return {FHeldColumns, FHeldRows, FCellSize, FPainted, FStates ? &FCells : nullptr, FStates ? FStatePixels.get() : nullptr,
            FBare};
}

QSize TCellDraw::BoardPixels() const
{
    return {FHeldColumns * FCellSize, FHeldRows * FCellSize};
}

void TCellDraw::SetStage(std::shared_ptr<const TStage> stage, QSize size)
{
    FStage = std::move(stage);
    resize(FStage ? size.expandedTo(QSize(FStage->Width, FStage->Height)) : BoardPixels());
    update();
}

const TBitmap& TCellDraw::Bitmap() const
{
    if (!FBitmap) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetWidth(FHeldColumns * FCellSize);
        bitmap->SetHeight(FHeldRows * FCellSize);
        if (bitmap->Width() > 0 && bitmap->Height() > 0)
            DrawBoardPicture(Picture(), QRect(0, 0, bitmap->Width(), bitmap->Height()), bitmap->Row(0), bitmap->Width());
        FBitmap = std::move(bitmap);
    }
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
    const std::size_t count = static_cast<std::size_t>(FHeldColumns) * static_cast<std::size_t>(FHeldRows);
    // The first change gives the view its cells and their marks, the first value beyond a byte
    // the exact values of them all.
    if (FCells.empty()) {
        TakeCellMemory(CellMemory(count), FHeldColumns, FHeldRows);
        std::vector<std::uint8_t> cells(count, 0);
        FPainted.assign(count, false);
        FCells = std::move(cells);
    }
    if ((value < 0 || value > 255) && !FWideCells) {
        TakeCellMemory(count * sizeof(std::int32_t), FHeldColumns, FHeldRows);
        FWideCells = std::make_unique<std::vector<std::int32_t>>(FCells.begin(), FCells.end());
    }
    if (value > 1 && !FStates && FPalette && FPalette->ColorsStates()) {
        if (!FStatePixels)
            FStatePixels = std::make_unique<std::array<std::uint32_t, 256>>();
        for (std::size_t state = 0; state < FStatePixels->size(); ++state)
            (*FStatePixels)[state] = PixelOf(FPalette->StateColor(static_cast<std::int32_t>(state)));
        FStates = true;
    }
    const std::size_t index = Index(column, row);
    FCells[index] = static_cast<std::uint8_t>(value);
    if (FWideCells)
        (*FWideCells)[index] = value;
    FPainted[index] = true;
    if (FBitmap) {
        TCanvas& canvas = FBitmap->Canvas();
        canvas.BrushColor = FStates ? ColorOfPixel((*FStatePixels)[static_cast<std::size_t>(value) & 255]) : clNavy;
        // A bare cell has no rule to keep clear: its one pixel is its interior.
        const int inset = FBare ? 0 : 1;
        canvas.FillRect(column * FCellSize + inset, row * FCellSize + inset, (column + 1) * FCellSize,
                        (row + 1) * FCellSize);
    }
}

std::int32_t TCellDraw::Cell(int column, int row) const
{
    if (!Holds(column, row) || FCells.empty())
        return 0;
    const std::size_t index = Index(column, row);
    return FWideCells ? (*FWideCells)[index] : FCells[index];
}

// Shows the part that has to be painted: the stage while one is shown; else copied from the
// whole picture if Bitmap() has made one, or drawn band by band.
void TCellDraw::paintEvent(QPaintEvent* event)
{
    if (FStage) {
        QPainter painter(this);
        PaintStage(painter, event->rect() & rect());
        return;
    }
    // Only the picture is drawn; a control made larger than its board from outside shows
    // nothing of its own beyond it.
    const TBoardPicture picture = Picture();
    const QRect area = event->rect() & rect()
        & QRect(0, 0, picture.Columns * picture.CellSize, picture.Rows * picture.CellSize);
    if (area.isEmpty())
        return;
    QPainter painter(this);
    if (FBitmap) {
        painter.drawImage(area.topLeft(), FBitmap->Image(), area);
        return;
    }
    PaintBands(painter, area, [&](const QRect& part, std::uint32_t* pixels, std::ptrdiff_t stride) {
        DrawBoardPicture(picture, part, pixels, stride);
    });
}

// The stage drawn band by band; what the control shows beyond it is cream, like the scroll box
// around it.
void TCellDraw::PaintStage(QPainter& painter, const QRect& area)
{
    const QRect stage = area & QRect(0, 0, FStage->Width, FStage->Height);
    const QRegion beyond = QRegion(area) - stage;
    for (const QRect& part : beyond)
        painter.fillRect(part, QColor::fromRgb(PixelOf(clCream)));
    if (stage.isEmpty())
        return;
    PaintBands(painter, stage, [&](const QRect& part, std::uint32_t* pixels, std::ptrdiff_t stride) {
        DrawStagePicture(*FStage, part, pixels, stride);
    });
}

void TCellDraw::PaintBands(QPainter& painter, const QRect& area, const std::function<void(const QRect&, std::uint32_t*, std::ptrdiff_t)>& draw)
{
    constexpr int kBandPixels = 1 << 18;
    const int bandRows = std::clamp(kBandPixels / area.width(), 1, area.height());
    QImage band(area.width(), bandRows, QImage::Format_RGB32);
    if (band.isNull()) {
        ++PaintsWithoutMemoryInAll;
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += bandRows) {
        const QRect part(area.left(), top, area.width(), std::min(bandRows, area.bottom() + 1 - top));
        draw(part, reinterpret_cast<std::uint32_t*>(band.bits()), band.bytesPerLine() / 4);
        painter.drawImage(part.topLeft(), band, QRect(QPoint(0, 0), part.size()));
    }
}
