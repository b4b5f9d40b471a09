#pragma once
// TCellDraw: the control that shows one board of square cells. A size change resizes the control
// and clears the board, SetCell changes one cell, and painting the control shows its picture.
//
// Nobody sees the whole of a large board at once, so the view keeps no picture of it: it keeps
// the cell values and, for every cell, whether a change has painted it, and draws the part of
// the picture that has to be shown when it is shown. Only Bitmap(), for tests and exporters,
// makes the whole picture, once, and keeps it up to date until the next size change. Until a
// cell changes, the cells take no memory at all. The cells and the pixels are always those of a
// board drawn in full at every size change and painted at every cell change.

#include "components/BoardPicture.h"
#include "components/CellPalette.h"
#include "platform/Graphics.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QPainter;
struct TBoardPicture;

using TBoardSize = std::int32_t;   // 1 to 2147483647
using TCellSize = std::int32_t;    // 2 to 2147483647

// What makes a view more than a picture (a living board): it sees every event of the view before
// the view does, and may take it. The view holds it by one pointer rather than through a Qt event
// filter, which would cost every view of a large document a few hundred bytes of Qt's own.
class TCellDrawEvents {
public:
    virtual ~TCellDrawEvents() = default;
    // True when the event is taken and goes no further, as an event filter's answer.
    virtual bool ViewEvent(QEvent* event) = 0;
};

// The view's own fields. The view inherits them as a virtual base, which C++ constructs before
// and destroys after every other base: the sizes are set before the widget part exists, and the
// palette is freed only after the widget's destructor has run. (Moc
// needs QWidget as the view's first base, so the fields cannot simply come first.)
class TCellDrawFields {
protected:
    TCellDrawFields() = default;
    ~TCellDrawFields() = default;

    // Made when it is first asked for: most boards never colour states, and a palette of 256
    // colours would be most of the memory of a small board.
    mutable std::unique_ptr<TCellPalette> FPalette;
    // The whole picture, made only when Bitmap() is read; null until then and after every size
    // change. Once made, SetCell paints into it.
    mutable std::unique_ptr<TBitmap> FBitmap;
    // The lowest eight bits of the value of every held cell, row after row, which is all that its
    // colour depends on; empty while every cell holds 0. Every value is a state of 0 to 255 in a
    // document, so a byte is the whole value; the exact values are kept beside them only once a
    // value outside that range is stored.
    std::vector<std::uint8_t> FCells;
    std::unique_ptr<std::vector<std::int32_t>> FWideCells;
    // Whether a change has painted the cell, one mark per held cell in the order of FCells;
    // empty while no cell has changed.
    std::vector<bool> FPainted;
    TBoardSize FBoardWidth = 320;
    TBoardSize FBoardHeight = 240;
    // The part of the board the view holds and draws (all of it unless it is too large).
    int FHeldColumns = 0;
    int FHeldRows = 0;
    // The stage of a running board, shown in place of the board while set.
    std::shared_ptr<const TStage> FStage;
    TCellSize FCellSize = 7;
    // Zoomed to one pixel a cell, where no rules fit: the cells are drawn bare.
    bool FBare = false;
    // Whether a cell has been given a state above 1 while the palette colours states, so that
    // painted cells take their state's colour.
    bool FStates = false;
    // The palette's colours as pixels, made when the first such cell is given.
    std::unique_ptr<std::array<std::uint32_t, 256>> FStatePixels;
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
    TCellPalette* Palette() const
    {
        if (!FPalette)
            FPalette = std::make_unique<TCellPalette>();
        return FPalette.get();
    }

    // A new value discards every cell, resizes the control to the board and repaints it at once;
    // the value already held changes nothing.
    void SetBoardWidth(TBoardSize value);
    void SetBoardHeight(TBoardSize value);
    void SetCellSize(TCellSize value);
    // Gives the board `width` columns and `height` rows with every cell dead, resized to the
    // board and repainted, also when it had that size already.
    void SetBoardSize(TBoardSize width, TBoardSize height);
    // Draws the board with cells of `cellSize` pixels, 1 and up, keeping its cells, their paint
    // and the part of the board held: a size at which that part would no longer be held whole is
    // lowered to the largest at which it is. At one pixel a cell the cells are drawn bare, navy
    // or cream without rules or border. Resizes the control and asks for a repaint; a control
    // that shows a stage keeps the stage's size.
    void Zoom(TCellSize cellSize);
    // The size Zoom(cellSize) gives the control, worked out without zooming it: a layout places
    // a board at its new size before the board itself is zoomed.
    QSize ZoomedSize(TCellSize cellSize) const;
    // The cell size Zoom(cellSize) draws a view holding `columns` by `rows` cells at: lowered
    // until that part is held whole at it.
    static TCellSize ZoomedCellSize(int columns, int rows, TCellSize cellSize);

    // Stores value in the cell at (column, row) and paints its interior when the value changes:
    // navy, or, once the palette colours states, the palette's colour of the value (as read when
    // the first value above 1 is stored); requests no repaint. A cell outside the held board is left alone. The first change
    // of a board gives it its cells; when all views together would then pass CellMemoryBudget
    // bytes of cells, it raises std::runtime_error instead and the board stays empty.
    void SetCell(int column, int row, std::int32_t value);

    // What all views together may hold for their cells and marks, and what they hold now.
    static std::size_t CellMemoryBudget;
    static std::size_t CellMemoryInUse();
    // How many paints, of any view, found no memory for the pixels they draw and so drew nothing;
    // an exporter that renders views into a picture looks here to know the picture is whole.
    static std::size_t PaintsWithoutMemory();

    // The cell values (0 outside the held board) and the whole picture, as tests and exporters
    // read them; the picture is made on the first read and kept until the next size change.
    std::int32_t Cell(int column, int row) const;
    const TBitmap& Bitmap() const;

    // The part of the board the view holds and draws: all of it unless it is too large.
    int HeldColumns() const { return FHeldColumns; }
    int HeldRows() const { return FHeldRows; }

    // Hands the view the object that sees its events first (TCellDrawEvents). The view owns it
    // from then on and destroys it first when it goes, while the view is still whole; one
    // destroyed before the view calls LeaveEvents() from its destructor.
    void GiveEvents(TCellDrawEvents* events);
    void LeaveEvents() { FEvents = nullptr; }
    TCellDrawEvents* Events() const { return FEvents; }

    // Shows `stage` in place of the board: the control becomes `size` (at least the stage's size),
    // the stage's picture at its top left and cream around it. Null gives the board back, at its
    // own size and exactly as it was drawn. The board's cells, their paint and Bitmap() stay those
    // of the board throughout; a size change of the board drops the stage. Requests a repaint.
    void SetStage(std::shared_ptr<const TStage> stage, QSize size = {});
    const TStage* Stage() const { return FStage.get(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Change(std::int32_t& field, std::int32_t value);
    void Rebuild();
    void ReleaseCells();
    TBoardPicture Picture() const;
    QSize BoardPixels() const;
    void PaintStage(QPainter& painter, const QRect& area);
    // Draws `area` band by band through a small image, so that painting never holds more than a
    // band of pixels beyond what is on the screen.
    void PaintBands(QPainter& painter, const QRect& area,
                    const std::function<void(const QRect&, std::uint32_t*, std::ptrdiff_t)>& draw);
    bool Holds(int column, int row) const;
    std::size_t Index(int column, int row) const;

    TCellDrawEvents* FEvents = nullptr;
};
