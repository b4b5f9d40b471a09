#pragma once
// TCellDraw: the control that shows one board of square cells. It keeps its whole picture in an
// off-screen bitmap: a size change redraws the empty ruled board, SetCell paints one cell into
// the bitmap, and painting the control only copies the bitmap.

#include "components/CellPalette.h"
#include "platform/Graphics.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

using TBoardSize = std::int32_t;   // 1 to 2147483647
using TCellSize = std::int32_t;    // 2 to 2147483647

class TCellDraw : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BoardWidth READ BoardWidth WRITE SetBoardWidth)
    Q_PROPERTY(int BoardHeight READ BoardHeight WRITE SetBoardHeight)
    Q_PROPERTY(int CellSize READ CellSize WRITE SetCellSize)
    Q_PROPERTY(TCellPalette* Palette READ Palette)

public:
    explicit TCellDraw(QWidget* owner = nullptr);
    ~TCellDraw() override;

    TBoardSize BoardWidth() const { return FBoardWidth; }
    TBoardSize BoardHeight() const { return FBoardHeight; }
    TCellSize CellSize() const { return FCellSize; }
    TCellPalette* Palette() const { return FPalette.get(); }

    void SetBoardWidth(TBoardSize value);
    void SetBoardHeight(TBoardSize value);
    void SetCellSize(TCellSize value);

    // Stores value in the cell at (column, row) and paints its interior navy when the value
    // changes; requests no repaint.
    void SetCell(int column, int row, std::int32_t value);

    // The cell values and the picture, as tests and exporters read them.
    std::int32_t Cell(int column, int row) const;
    const TBitmap& Bitmap() const { return *FBitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Rebuild();

    std::unique_ptr<TCellPalette> FPalette;
    std::unique_ptr<TBitmap> FBitmap;
    TCellSize FCellSize;
    std::vector<std::int32_t> FCells;
    TBoardSize FBoardWidth;
    TBoardSize FBoardHeight;
};
