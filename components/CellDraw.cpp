#include "components/CellDraw.h"

#include <QPainter>

TCellDraw::TCellDraw(QWidget* owner)
    : QWidget(owner),
      FPalette(std::make_unique<TCellPalette>()),
      FCellSize(7),
      FBoardWidth(320),
      FBoardHeight(240)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Rebuild();
}

TCellDraw::~TCellDraw() = default;

void TCellDraw::SetBoardWidth(TBoardSize value)
{
    if (value == FBoardWidth)
        return;
    FBoardWidth = value;
    Rebuild();
    repaint();
}

void TCellDraw::SetBoardHeight(TBoardSize value)
{
    if (value == FBoardHeight)
        return;
    FBoardHeight = value;
    Rebuild();
    repaint();
}

void TCellDraw::SetCellSize(TCellSize value)
{
    if (value == FCellSize)
        return;
    FCellSize = value;
    Rebuild();
    repaint();
}

void TCellDraw::Rebuild()
{
    resize(FBoardWidth * FCellSize, FBoardHeight * FCellSize);
    FBitmap.reset();
    FCells.assign(static_cast<std::size_t>(FBoardWidth) * static_cast<std::size_t>(FBoardHeight), 0);
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->SetWidth(FBoardWidth * FCellSize);
    FBitmap->SetHeight(FBoardHeight * FCellSize);
    const int w = FBitmap->Width();
    const int h = FBitmap->Height();
    TCanvas& canvas = FBitmap->Canvas();
    canvas.BrushColor = clCream;
    canvas.FillRect(0, 0, w, h);
    for (int i = 1; i <= FBoardWidth; ++i) {
        canvas.PenColor = i % 5 == 0 ? clGray : clSilver;
        canvas.MoveTo(i * FCellSize, 0);
        canvas.LineTo(i * FCellSize, h);
    }
    for (int j = 1; j <= FBoardHeight; ++j) {
        canvas.PenColor = j % 5 == 0 ? clGray : clSilver;
        canvas.MoveTo(0, j * FCellSize);
        canvas.LineTo(w, j * FCellSize);
    }
    canvas.PenColor = clGray;
    canvas.MoveTo(0, 0);
    canvas.LineTo(w - 1, 0);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.LineTo(0, 0);
}

void TCellDraw::SetCell(int column, int row, std::int32_t value)
{
    const std::size_t k = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(FBoardWidth);
    if (FCells[k] == value)
        return;
    FCells[k] = value;
    TCanvas& canvas = FBitmap->Canvas();
    canvas.BrushColor = clNavy;
    canvas.FillRect(column * FCellSize + 1, row * FCellSize + 1, (column + 1) * FCellSize, (row + 1) * FCellSize);
}

std::int32_t TCellDraw::Cell(int column, int row) const
{
    return FCells[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * static_cast<std::size_t>(FBoardWidth)];
}

void TCellDraw::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FBitmap->Image());
}
