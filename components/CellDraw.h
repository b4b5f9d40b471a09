#pragma once
// TCellDraw: the control that shows one board of square cells. It keeps its whole picture in an
// off-screen bitmap: a size change redraws the empty ruled board, SetCell paints one cell into
// the bitmap, and painting the control only copies the bitmap.
//
// Nobody sees a board before its pixels are needed, so the empty board is drawn only then: when
// the control is painted, when SetCell changes a cell, or when Bitmap() is read. Until a cell
// changes, the cell values take no memory, and the views that show an empty board of the same
// size share one picture of it. Either way the cells and the pixels are those of a board drawn
// at every size change.

#include "components/CellPalette.h"
#include "platform/Graphics.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

using TBoardSize = std::int32_t;   // 1 to 2147483647
using TCellSize = std::int32_t;    // 2 to 2147483647

// The view's own fields. The view inherits them as a virtual base, which C++ constructs before
// and destroys after every other base: the palette is created and the sizes are set before the
// widget part exists, and the palette is freed only after the widget's destructor has run. (Moc
// needs QWidget as the view's first base, so the fields cannot simply come first.)
class TCellDrawFields {
protected:
    TCellDrawFields() = default;
    ~TCellDrawFields() = default;

    std::unique_ptr<TCellPalette> FPalette = std::make_unique<TCellPalette>();
    // The picture; null until its pixels are first needed. While no cell has changed it is the
    // empty board shared with the other views of that size, never drawn on; afterwards the
    // view's own.
    mutable std::shared_ptr<TBitmap> FBitmap;
    TCellSize FCellSize = 7;
    // One value per held cell, row after row; empty while every cell holds 0.
    std::vector<std::int32_t> FCells;
    TBoardSize FBoardWidth = 320;
    TBoardSize FBoardHeight = 240;
    // The part of the board the view holds and draws (all of it unless it is too large).
    int FHeldColumns = 0;
    int FHeldRows = 0;
};

class TCellDraw final : public QWidget, protected virtual TCellDrawFields {
    Q_OBJECT
    Q_PROPERTY(TBoardSize BoardWidth READ BoardWidth WRITE SetBoardWidth)
    Q_PROPERTY(TBoardSize BoardHeight READ BoardHeight WRITE SetBoardHeight)
    Q_PROPERTY(TCellSize CellSize READ CellSize WRITE SetCellSize)
    Q_PROPERTY(TCellPalette* Palette READ Palette)

public:
    explicit TCellDraw(QWidget* owner = nullptr);
    ~TCellDraw() override;

    TBoardSize BoardWidth() const { return FBoardWidth; }
    TBoardSize BoardHeight() const { return FBoardHeight; }
    TCellSize CellSize() const { return FCellSize; }
    TCellPalette* Palette() const { return FPalette.get(); }

    // A new value discards every cell, resizes the control to the board and repaints it at once;
    // the value already held changes nothing.
    void SetBoardWidth(TBoardSize value);
    void SetBoardHeight(TBoardSize value);
    void SetCellSize(TCellSize value);

    // Stores value in the cell at (column, row) and paints its interior navy when the value
    // changes; requests no repaint. A cell outside the held board is left alone.
    void SetCell(int column, int row, std::int32_t value);

    // The cell values (0 outside the held board) and the picture, as tests and exporters read
    // them; reading the picture draws the empty board first if it is not drawn yet.
    std::int32_t Cell(int column, int row) const;
    const TBitmap& Bitmap() const { return Board(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Change(std::int32_t& field, std::int32_t value);
    void Rebuild();
    const TBitmap& Board() const;
    bool Holds(int column, int row) const;
    std::size_t Index(int column, int row) const;
};
