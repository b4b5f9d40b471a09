// The board view: its sizes, when it draws, and its picture pixel for pixel, read from the bitmap
// and from the widget rendered off-screen.

#include "components/CellDraw.h"
#include "support/LinePen.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include <climits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The picture of a board written as one rule per pixel: the interior of a painted cell is navy;
// otherwise the border is gray; otherwise a horizontal grid line shows, else a vertical one (the
// line after every fifth cell gray, the others silver); everything else is cream.
struct TPicture {
    int columns;
    int rows;
    int cellSize;
    // Pairs are column, then row. A cell belongs here when its interior has been filled, whatever
    // value it holds: the widget test lists cell (0, 0), which was set to 3.
    std::set<std::pair<int, int>> painted;

    int Width() const { return columns * cellSize; }
    int Height() const { return rows * cellSize; }

    TColor At(int x, int y) const
    {
        // This test must come before the border's. With three columns of 5 pixels, x = 14 is both
        // the last pixel column and inside column 2 (14 % 5 = 4), and a painted cell covers the
        // border there. At cell size 1 each remainder is 0, so no cell is ever navy.
        if (x % cellSize != 0 && y % cellSize != 0 && painted.count({x / cellSize, y / cellSize}))
            return clNavy;
        if (x == 0 || y == 0 || x == Width() - 1 || y == Height() - 1)
            return clGray;
        if (y % cellSize == 0)
            return y / cellSize % 5 == 0 ? clGray : clSilver;
        if (x % cellSize == 0)
            return x / cellSize % 5 == 0 ? clGray : clSilver;
        return clCream;
    }
};

// The pixel source is a callable taking (x, y), so one comparison serves both a TBitmap and a
// rendered QImage. It returns at the first wrong pixel, naming its place and both colours.
template <typename PixelAt>
testing::AssertionResult Shows(int width, int height, PixelAt pixel, const TPicture& expected)
{
    // The sizes are compared first, so the loops below never ask for a pixel beyond either
    // picture.
    if (width != expected.Width() || height != expected.Height())
        return testing::AssertionFailure() << "size " << width << " x " << height << ", expected "
                                           << expected.Width() << " x " << expected.Height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel(x, y) != expected.At(x, y))
                return testing::AssertionFailure() << std::hex << "pixel (" << std::dec << x << ", " << y
                                                   << ") is " << std::hex << pixel(x, y) << ", expected "
                                                   << expected.At(x, y);
    return testing::AssertionSuccess();
}

testing::AssertionResult Shows(const TBitmap& bitmap, const TPicture& expected)
{
    return Shows(bitmap.Width(), bitmap.Height(), [&](int x, int y) { return bitmap.Pixel(x, y); }, expected);
}

// What the widget shows on screen: rendered off-screen through its own paint event.
testing::AssertionResult ShowsOnScreen(TCellDraw& view, const TPicture& expected)
{
    const QImage image = view.grab().toImage();
    // A QImage gives its pixels as QRgb, so each is turned into a TColor before it is compared
    // with the rule's colour.
    return Shows(image.width(), image.height(), [&](int x, int y) { return ColorOfPixel(image.pixel(x, y)); },
                 expected);
}

// A view sized to a board, as the readers size it: height first, then width.
void SizeBoard(TCellDraw& view, int columns, int rows, int cellSize)
{
    // A setter given a new value clears the cells, so a test sizes the board before it sets any
    // cell. A setter given the value already held changes nothing.
    view.SetCellSize(cellSize);
    view.SetBoardHeight(rows);
    view.SetBoardWidth(columns);
}

// Overwrites one pixel of the view's picture behind its back, to see whether it is drawn again.
void Scribble(const TCellDraw& view, int x, int y)
{
    // Writing through the row bypasses SetCell, so the view's cell values do not change. White is
    // none of the board's colours: a pixel still white later was not painted again.
    const_cast<TBitmap&>(view.Bitmap()).Row(y)[x] = PixelOf(clWhite);
}

// A board drawn the way it always looked: in full on the raster's canvas at the size change
// (cream; the vertical lines, then the horizontal ones, each to one pixel short of its end;
// then the border), then the interior of a cell filled navy at every change of its value.
class TDrawnInFull {
public:
    TDrawnInFull(int columns, int rows, int cellSize) : cellSize_(cellSize)
    {
        bitmap_.SetWidth(columns * cellSize);
        bitmap_.SetHeight(rows * cellSize);
        const int w = bitmap_.Width();
        const int h = bitmap_.Height();
        TCanvas& canvas = bitmap_.Canvas();
        canvas.BrushColor = clCream;
        canvas.FillRect(0, 0, w, h);
        TLinePen pen(bitmap_);
        // The last round puts its line at x = w, one past the last pixel column, so the right edge
        // takes its colour from the border drawn below. The rows end the same way at y = h.
        for (int i = 1; i <= columns; ++i) {
            pen.Color = i % 5 == 0 ? clGray : clSilver;
            pen.MoveTo(i * cellSize, 0);
            pen.LineTo(i * cellSize, h);
        }
        // Drawn after the vertical lines, so that the horizontal ones lie on top where they cross.
        for (int j = 1; j <= rows; ++j) {
            pen.Color = j % 5 == 0 ? clGray : clSilver;
            pen.MoveTo(0, j * cellSize);
            pen.LineTo(w, j * cellSize);
        }
        // Each stroke stops one pixel short of its end, and the next stroke starts on that pixel,
        // so the closed round covers all four corners. It comes last to lie over the grid lines.
        pen.Color = clGray;
        pen.MoveTo(0, 0);
        pen.LineTo(w - 1, 0);
        pen.LineTo(w - 1, h - 1);
        pen.LineTo(0, h - 1);
        pen.LineTo(0, 0);
    }

    void SetCell(int column, int row, std::int32_t value)
    {
        // Looking up a cell not yet in the map inserts it with 0, so setting 0 on a fresh cell
        // counts as no change and paints nothing.
        std::int32_t& held = values_[{column, row}];
        if (held == value)
            return;
        held = value;
        TCanvas& canvas = bitmap_.Canvas();
        canvas.BrushColor = clNavy;
        // Right and bottom are exclusive: column 2 at cell size 5 fills x 11 to 14. The fill is
        // navy even when the new value is 0, so a cell once painted stays navy. At cell size 1 the
        // rectangle is empty and nothing is painted.
        canvas.FillRect(column * cellSize_ + 1, row * cellSize_ + 1, (column + 1) * cellSize_, (row + 1) * cellSize_);
    }

    const TBitmap& Bitmap() const { return bitmap_; }

private:
    int cellSize_;
    TBitmap bitmap_;
    // Keyed by column, then row. A cell is entered at its first SetCell, and one that is absent
    // stands for 0.
    std::map<std::pair<int, int>, std::int32_t> values_;
};

// Whether image shows the part area of the expected picture.
testing::AssertionResult ShowsPart(const QImage& image, const QRect& area, const TBitmap& expected)
{
    // The image holds just the part, so its pixel (0, 0) is the area's top left corner; the loops
    // add the area's offset when they read the expected picture.
    if (image.size() != area.size())
        return testing::AssertionFailure() << "size " << image.width() << " x " << image.height();
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const TColor shown = ColorOfPixel(image.pixel(x, y));
            const TColor wanted = expected.Pixel(area.x() + x, area.y() + y);
            if (shown != wanted)
                return testing::AssertionFailure() << "pixel (" << area.x() + x << ", " << area.y() + y << ") is "
                                                   << std::hex << shown << ", expected " << wanted;
        }
    return testing::AssertionSuccess();
}

// The part area of the widget as its paint event draws it when only that part is exposed.
QImage Rendered(TCellDraw& view, const QRect& area)
{
    QImage image(area.size(), QImage::Format_RGB32);
    // Magenta is not a colour of the board, so a pixel that the paint event leaves out shows up as
    // a mismatch in ShowsPart.
    image.fill(Qt::magenta);
    // The empty target point puts the region's top left corner at the image's origin, which is the
    // offset ShowsPart counts on.
    view.render(&image, QPoint(), QRegion(area));
    return image;
}

// Counts the paint events of the widget it is installed on as an event filter.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the watched widget still paints as usual.
        return false;
    }
};

}   // namespace

TEST(CellDraw, NewViewIsAnEmpty320By240BoardOfSevenPixelCells)
{
    QWidget owner;
    TCellDraw view(&owner);
    EXPECT_EQ(view.parentWidget(), &owner);
    // 320 columns of 7 pixels make 2240, and 240 rows make 1680.
    EXPECT_EQ(view.width(), 2240);
    EXPECT_EQ(view.height(), 1680);
    EXPECT_EQ(view.property("BoardWidth").toInt(), 320);
    EXPECT_EQ(view.property("BoardHeight").toInt(), 240);
    EXPECT_EQ(view.property("CellSize").toInt(), 7);
    ASSERT_NE(view.Palette(), nullptr);
    EXPECT_EQ(view.property("Palette").value<TCellPalette*>(), view.Palette());
    EXPECT_EQ(view.Palette()->property("Size").toInt(), 256);
    EXPECT_TRUE(view.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(view.Cell(0, 0), 0);
    EXPECT_EQ(view.Cell(319, 239), 0);
    EXPECT_TRUE(Shows(view.Bitmap(), {320, 240, 7, {}}));
    // internalWinId() reports the window handle without making one, whereas winId() would create
    // the native window whose absence is checked here.
    EXPECT_EQ(view.internalWinId(), 0u) << "the view must not have a native window of its own";
}

TEST(CellDraw, PaletteOutlivesTheWidgetPartOfTheView)
{
    auto* view = new TCellDraw;
    QPointer<TCellPalette> palette = view->Palette();
    bool paletteAliveWhileWidgetDies = false;
    // The signal comes from a base class destructor, when TCellDraw's own part is already gone, so
    // the handler looks at the palette and not at the view. The QPointer turns null by itself once
    // the palette is deleted.
    QObject::connect(view, &QObject::destroyed, [&] { paletteAliveWhileWidgetDies = !palette.isNull(); });
    delete view;
    EXPECT_TRUE(paletteAliveWhileWidgetDies);
    EXPECT_TRUE(palette.isNull());
}

TEST(CellDraw, AssigningTheValueHeldDoesNothingAtAll)
{
    TCellDraw view;
    view.show();
    // The first paints on showing the window happen during this wait, before the counter is
    // installed, so they are not counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    PaintCounter counter;
    view.installEventFilter(&counter);
    view.SetCell(3, 4, 1);
    // The widget now disagrees with its board of 2240 x 1680. A setter that applied the size again
    // for an unchanged value would undo this and be noticed below.
    view.resize(100, 50);   // changed from outside

    view.SetBoardHeight(240);
    view.SetBoardWidth(320);
    view.SetCellSize(7);
    EXPECT_EQ(view.size(), QSize(100, 50));
    EXPECT_EQ(view.Cell(3, 4), 1);
    EXPECT_EQ(view.Bitmap().Pixel(3 * 7 + 1, 4 * 7 + 1), clNavy);
    // Nothing since the counter was installed has run the event loop, so this count shows whether
    // one of the calls painted before it returned.
    EXPECT_EQ(counter.paints, 0);

    // A new value rebuilds at once and repaints before it returns.
    view.SetBoardWidth(321);
    EXPECT_EQ(view.size(), QSize(321 * 7, 240 * 7));
    EXPECT_EQ(view.Cell(3, 4), 0);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_TRUE(Shows(view.Bitmap(), {321, 240, 7, {}}));
}

TEST(CellDraw, EverySizeChangeClearsTheCellsAndTheirPaint)
{
    TCellDraw view;
    SizeBoard(view, 6, 4, 5);
    const std::vector<void (*)(TCellDraw&)> changes = {
        [](TCellDraw& v) { v.SetBoardWidth(7); },
        [](TCellDraw& v) { v.SetBoardHeight(3); },
        [](TCellDraw& v) { v.SetCellSize(4); },
    };
    // The changes add up: 6 x 4 at 5 pixels becomes 7 wide, then 3 high, then 4 pixels a cell.
    // Cells (1, 1) and (2, 2) stay within each of these boards, so reading 0 there means they were
    // cleared, not cut off.
    for (const auto& change : changes) {
        view.SetCell(1, 1, 1);
        view.SetCell(2, 2, -1);
        change(view);
        EXPECT_EQ(view.Cell(1, 1), 0);
        EXPECT_EQ(view.Cell(2, 2), 0);
        EXPECT_TRUE(Shows(view.Bitmap(), {view.BoardWidth(), view.BoardHeight(), view.CellSize(), {}}));
        EXPECT_EQ(view.size(), QSize(view.BoardWidth() * view.CellSize(), view.BoardHeight() * view.CellSize()));
    }
}

TEST(CellDraw, SetCellPaintsNavyOnEveryChangeAndNothingOtherwise)
{
    struct Case {
        const char* name;
        std::int32_t before;
        std::int32_t after;
        // Whether the second assignment fills the cell's interior again.
        bool paints;
    };
    const Case cases[] = {
        {"zero onto a fresh cell", 0, 0, false},
        {"the value held", 1, 1, false},
        {"zero onto a live cell", 1, 0, true},
        {"any other value", 0, -7, true},
        {"another value onto a live cell", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCellDraw view;
        SizeBoard(view, 4, 3, 6);
        view.SetCell(0, 0, 1);   // a picture of its own, to scribble on
        view.SetCell(2, 1, c.before);
        // Cell (2, 1) at 6 pixels has its interior at x 13 to 17 and y 7 to 11, so the scribble at
        // (15, 8) lies inside it and a new fill would cover it.
        Scribble(view, 2 * 6 + 3, 1 * 6 + 2);
        view.SetCell(2, 1, c.after);
        EXPECT_EQ(view.Cell(2, 1), c.after);
        EXPECT_EQ(view.Bitmap().Pixel(2 * 6 + 3, 1 * 6 + 2), c.paints ? clNavy : clWhite);
        // The pixel checked next was not scribbled on, so it tells whether the cell was ever
        // filled. For 1 followed by 0 it is navy although the cell now holds 0.
        const bool painted = c.paints || c.before != 0;
        EXPECT_EQ(view.Bitmap().Pixel(2 * 6 + 1, 1 * 6 + 1), painted ? clNavy : clCream);
    }
}

TEST(CellDraw, ViewsOfTheSameEmptyBoardKeepTheirOwnPictures)
{
    TCellDraw first;
    TCellDraw second;
    SizeBoard(first, 9, 8, 3);
    SizeBoard(second, 9, 8, 3);
    EXPECT_TRUE(Shows(first.Bitmap(), {9, 8, 3, {}}));
    EXPECT_TRUE(Shows(second.Bitmap(), {9, 8, 3, {}}));
    // The two boards have equal figures, so a picture shared between them would show this cell in
    // the second view as well.
    first.SetCell(8, 7, 1);
    EXPECT_TRUE(Shows(first.Bitmap(), {9, 8, 3, {{8, 7}}}));
    EXPECT_TRUE(Shows(second.Bitmap(), {9, 8, 3, {}}));
    second.SetCell(0, 1, 1);
    EXPECT_TRUE(Shows(first.Bitmap(), {9, 8, 3, {{8, 7}}}));
    EXPECT_TRUE(Shows(second.Bitmap(), {9, 8, 3, {{0, 1}}}));
}

TEST(CellDraw, CopyingZerosOntoAFreshBoardDrawsNothing)
{
    TCellDraw view;
    SizeBoard(view, 9, 8, 3);
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 8; ++row)
            view.SetCell(column, row, 0);
    EXPECT_TRUE(Shows(view.Bitmap(), {9, 8, 3, {}}));
}

TEST(CellDraw, OneByOneBoardAtCellSizeSevenPixelByPixel)
{
    TCellDraw view;
    SizeBoard(view, 1, 1, 7);
    const auto picture = [&] {
        std::vector<std::string> rows;
        for (int y = 0; y < view.Bitmap().Height(); ++y) {
            std::string row;
            for (int x = 0; x < view.Bitmap().Width(); ++x) {
                const TColor color = view.Bitmap().Pixel(x, y);
                // A colour outside the three expected ones becomes a question mark, so it fails
                // the comparison and its place can be seen in the printed rows.
                row += color == clGray ? 'G' : color == clCream ? '.' : color == clNavy ? 'N' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    };
    EXPECT_EQ(view.size(), QSize(7, 7));
    EXPECT_EQ(picture(), (std::vector<std::string>{
                             "GGGGGGG",
                             "G.....G",
                             "G.....G",
                             "G.....G",
                             "G.....G",
                             "G.....G",
                             "GGGGGGG",
                         }));
    view.SetCell(0, 0, 1);
    // The interior runs from pixel 1 to pixel 6 both ways, so filling it covers the right and
    // bottom border; the left and top lines stay gray.
    EXPECT_EQ(picture(), (std::vector<std::string>{
                             "GGGGGGG",
                             "GNNNNNN",
                             "GNNNNNN",
                             "GNNNNNN",
                             "GNNNNNN",
                             "GNNNNNN",
                             "GNNNNNN",
                         }));
}

TEST(CellDraw, CellSizeTwoHasOnePixelInteriors)
{
    TCellDraw view;
    SizeBoard(view, 6, 4, 2);
    view.SetCell(1, 1, 1);
    view.SetCell(5, 3, 1);
    // At 2 pixels a cell the interior of cell (1, 1) is the single pixel (1 * 2 + 1, 1 * 2 + 1).
    EXPECT_EQ(view.Bitmap().Pixel(3, 3), clNavy);
    EXPECT_EQ(view.Bitmap().Pixel(11, 7), clNavy);   // the last pixel of the bitmap
    EXPECT_TRUE(Shows(view.Bitmap(), {6, 4, 2, {{1, 1}, {5, 3}}}));
}

TEST(CellDraw, EveryFifthGridLineIsGrayAndHorizontalLinesCrossOverVertical)
{
    TCellDraw view;
    SizeBoard(view, 12, 12, 7);
    const TBitmap& bitmap = view.Bitmap();
    for (int i = 1; i < 12; ++i) {
        const TColor expected = i == 5 || i == 10 ? clGray : clSilver;
        // Offset 3 lies between the first two lines of the other direction, so one line alone sets
        // the colour.
        EXPECT_EQ(bitmap.Pixel(i * 7, 3), expected) << "vertical line " << i;
        EXPECT_EQ(bitmap.Pixel(3, i * 7), expected) << "horizontal line " << i;
    }
    EXPECT_EQ(bitmap.Pixel(35, 7), clSilver);
    EXPECT_EQ(bitmap.Pixel(7, 35), clGray);
    EXPECT_TRUE(Shows(bitmap, {12, 12, 7, {}}));
}

TEST(CellDraw, CellsInTheLastColumnAndRowCoverTheBorder)
{
    TCellDraw view;
    SizeBoard(view, 3, 2, 5);
    view.SetCell(2, 0, 1);
    view.SetCell(0, 1, 1);
    const TBitmap& bitmap = view.Bitmap();
    for (int y = 1; y <= 4; ++y)
        EXPECT_EQ(bitmap.Pixel(14, y), clNavy) << "right border, y " << y;
    // The board is 15 x 10 pixels. y = 5 is the line between the rows and in no cell's interior,
    // and (14, 9) lies in cell (2, 1), which was never painted, so both keep the border's gray.
    EXPECT_EQ(bitmap.Pixel(14, 5), clGray);
    EXPECT_EQ(bitmap.Pixel(14, 9), clGray);
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(bitmap.Pixel(x, 9), clNavy) << "bottom border, x " << x;
    EXPECT_TRUE(Shows(bitmap, {3, 2, 5, {{2, 0}, {0, 1}}}));
}

TEST(CellDraw, TheWidgetShowsItsBitmapUnscaledAtTheTopLeft)
{
    // Rendered before anything else has asked for the pixels, so the paint event draws the board.
    TCellDraw view;
    SizeBoard(view, 12, 7, 7);
    // Going to another cell size and back rebuilds the board twice before its first paint; what is
    // shown must be the board of the last figures.
    view.SetCellSize(6);
    view.SetCellSize(7);
    EXPECT_TRUE(ShowsOnScreen(view, {12, 7, 7, {}}));
    view.SetCell(11, 6, 1);
    view.SetCell(4, 2, 1);
    view.SetCell(0, 0, 3);
    EXPECT_TRUE(ShowsOnScreen(view, {12, 7, 7, {{11, 6}, {4, 2}, {0, 0}}}));
    // The same view, cells painted before its first picture exists.
    view.SetBoardWidth(5);
    view.SetCell(4, 6, 1);
    EXPECT_TRUE(ShowsOnScreen(view, {5, 7, 7, {{4, 6}}}));
}

TEST(CellDraw, BoardsTooLargeToDrawAreHeldAndShownAsFarAsTheyCanBe)
{
    struct Case {
        const char* name;
        TBoardSize width;
        TBoardSize height;
        TCellSize cellSize;
        // The columns and rows the view keeps and draws, which may be fewer than were asked for.
        int heldColumns;
        int heldRows;
    };
    // 32,767 / 7 gives 4681 cells. The 512 MiB cuts agree with four bytes a pixel and four a cell,
    // 200 bytes a cell at size 7: 1638 x 1638 x 200 = 536,608,800 fits below 536,870,912, and 1639
    // x 1639 would not. A board with no drawable cell is held as 0 x 0, even if one side would
    // fit.
    const Case cases[] = {
        {"wider than 32,767 pixels", INT_MAX, 5, 7, 4681, 5},
        {"taller than 32,767 pixels", 2, 5002, 7, 2, 4681},
        {"the readers' passing board, 320 wide", 320, 5002, 7, 320, 4681},
        {"over 512 MiB: cut to a square", INT_MAX, INT_MAX, 7, 1638, 1638},
        {"taller than 32,767 pixels at cell size 2", 200, INT_MAX, 2, 200, 16383},
        {"over 512 MiB: the longer side cut, tall", 1000, INT_MAX, 7, 1000, 2684},
        {"over 512 MiB: the longer side cut, wide", INT_MAX, 1000, 7, 2684, 1000},
        {"one pixel cells", INT_MAX, INT_MAX, 1, 8192, 8192},
        {"one cell wider than 32,767 pixels", 3, 3, 40000, 0, 0},
        {"cells of the largest size", 1, 1, INT_MAX, 0, 0},
        {"no columns", 0, 5, 7, 0, 0},
        {"negative rows", 5, -1, 7, 0, 0},
        {"no cell size", 5, 5, 0, 0, 0},
        {"negative cell size", 5, 5, -7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCellDraw view;
        SizeBoard(view, c.width, c.height, c.cellSize);
        // The view reports the figures as they were assigned, even where it holds fewer cells.
        EXPECT_EQ(view.BoardWidth(), c.width);
        EXPECT_EQ(view.BoardHeight(), c.height);
        EXPECT_EQ(view.CellSize(), c.cellSize);
        // The product cannot overflow for the largest cell size, because both held counts are 0
        // there.
        EXPECT_EQ(view.size(), QSize(c.heldColumns * c.cellSize, c.heldRows * c.cellSize));
        // The cells just past each held edge, the extremes of int, and the last cell of the board
        // asked for, which a board held in full would contain.
        const std::pair<int, int> outside[] = {
            {c.heldColumns, 0}, {0, c.heldRows}, {-1, 0}, {0, -1}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN},
            {c.width - 1, c.height - 1}, {c.width, c.height},
        };
        for (const auto& [column, row] : outside) {
            if (column >= 0 && row >= 0 && column < c.heldColumns && row < c.heldRows)
                continue;
            // Setting a cell outside the held part is ignored without an error, and reading it
            // gives 0.
            view.SetCell(column, row, 1);
            EXPECT_EQ(view.Cell(column, row), 0) << "cell (" << column << ", " << row << ")";
        }
        // Assigning the same figures again keeps the board as it is.
        SizeBoard(view, c.width, c.height, c.cellSize);
        EXPECT_EQ(view.size(), QSize(c.heldColumns * c.cellSize, c.heldRows * c.cellSize));
    }
}

TEST(CellDraw, ALimitedBoardIsDrawnAndPaintedUpToItsEdge)
{
    TCellDraw view;
    SizeBoard(view, INT_MAX, 3, 7);
    // Column 4680 is the last one held, as 4681 * 7 = 32,767; the next column is dropped.
    view.SetCell(4680, 2, 1);
    view.SetCell(4681, 2, 1);
    EXPECT_EQ(view.Cell(4680, 2), 1);
    EXPECT_EQ(view.Cell(4681, 2), 0);
    EXPECT_TRUE(Shows(view.Bitmap(), {4681, 3, 7, {{4680, 2}}}));
    EXPECT_TRUE(ShowsOnScreen(view, {4681, 3, 7, {{4680, 2}}}));
}

// The picture shown on screen, painted for any exposed part without a whole picture, and the
// whole picture Bitmap() makes are both the board drawn in full, also once cells change after
// the whole picture has been made.
TEST(CellDraw, EveryPartOfThePictureIsTheBoardDrawnInFull)
{
    struct Change {
        int column;
        int row;
        std::int32_t value;
    };
    struct Case {
        const char* name;
        int columns;
        int rows;
        int cellSize;
        std::vector<Change> changes;
    };
    // Not const, because the last case gets its changes from the loop below.
    std::vector<Case> cases = {
        {"1 x 1 at cell size 7, empty", 1, 1, 7, {}},
        {"1 x 1 at cell size 7, painted", 1, 1, 7, {{0, 0, 1}}},
        {"12 wide, gray lines", 12, 11, 7, {{4, 4, 1}, {5, 5, 1}, {9, 10, 2}}},
        {"cell size 2", 6, 4, 2, {{1, 1, 1}, {5, 3, 1}, {0, 0, -3}}},
        {"cells in the last column and row", 3, 2, 5, {{2, 0, 1}, {0, 1, 1}, {2, 1, 1}}},
        {"a cell changed back to 0", 4, 3, 6, {{2, 1, 1}, {2, 1, 0}, {3, 2, 5}, {3, 2, 5}, {1, 1, 0}}},
        {"one-pixel cells", 9, 6, 1, {{8, 5, 1}, {3, 3, 1}}},
        {"more pixels than the paint draws at a time", 100, 80, 7, {}},
    };
    // The fixed seed gives the same changes on each run. With 3000 of them on 8000 cells and
    // values 0 to 2, some cells are set more than once, back to 0 as well.
    std::mt19937 random(41);
    for (int i = 0; i < 3000; ++i)
        cases.back().changes.push_back({static_cast<int>(random() % 100), static_cast<int>(random() % 80),
                                        static_cast<std::int32_t>(random() % 3)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCellDraw view;
        SizeBoard(view, c.columns, c.rows, c.cellSize);
        TDrawnInFull expected(c.columns, c.rows, c.cellSize);
        for (const Change& change : c.changes) {
            view.SetCell(change.column, change.row, change.value);
            expected.SetCell(change.column, change.row, change.value);
        }
        const int w = c.columns * c.cellSize;
        const int h = c.rows * c.cellSize;
        const QRect whole(0, 0, w, h);
        // The inside without its edge, the bottom right part, the last pixel column, the last
        // pixel row, and a strip starting in the second column. Rounding up meets the edge
        // exactly: at h = 7 the second part starts at 3 and is 4 high. On a board one column wide
        // the strip is empty.
        const QRect parts[] = {
            {1, 1, w - 2, h - 2},
            {w / 3, h / 2, w - w / 3, (h + 1) / 2},
            {w - 1, 0, 1, h},
            {0, h - 1, w, 1},
            QRect(c.cellSize, 1, 1 + c.cellSize / 2, h - 1) & whole,
        };
        const auto expectShown = [&] {
            EXPECT_TRUE(ShowsPart(view.grab().toImage(), whole, expected.Bitmap()));
            for (const QRect& part : parts) {
                if (!part.isEmpty()) {
                    EXPECT_TRUE(ShowsPart(Rendered(view, part), part, expected.Bitmap()))
                        << part.x() << ", " << part.y() << ", " << part.width() << " x " << part.height();
                }
            }
        };
        // Must come before the first call of Bitmap() in this loop, so that the paint event is
        // tested while no whole picture exists.
        expectShown();
        EXPECT_TRUE(ShowsPart(view.Bitmap().Image(), whole, expected.Bitmap()));

        const std::int32_t last = view.Cell(c.columns - 1, c.rows - 1);
        // Both values differ from what the cells hold, so each change paints. They come after
        // Bitmap() has made the whole picture, which must then follow them.
        for (const Change& change : {Change{c.columns - 1, c.rows - 1, last + 1}, Change{0, 0, 7}}) {
            view.SetCell(change.column, change.row, change.value);
            expected.SetCell(change.column, change.row, change.value);
        }
        EXPECT_TRUE(ShowsPart(view.Bitmap().Image(), whole, expected.Bitmap()));
        expectShown();
    }
}

// The colour of stage pixel (x, y) as a rule: the plane's pixel X = originX + x lies in cell
// floor(X / p); a live cell's interior is navy; else the stage's border gray; else a horizontal
// grid line, over a vertical one, gray on every fifth cell and silver on the others; else cream.
// Zoomed out (p = 1, `shift` > 0), a pixel is navy when a cell under it lives.
TColor StagePixel(const std::set<std::pair<std::int64_t, std::int64_t>>& live, int width, int height, int p, int shift,
                  std::int64_t originX, std::int64_t originY, int x, int y)
{
    const std::int64_t px = originX + x, py = originY + y;
    // Rounds down below zero too, where C++ division would round towards zero: with p = 7, -35
    // gives -(41 / 7) = -5 and -36 gives -(42 / 7) = -6, while plain -1 / 7 would put pixel -1 in
    // cell 0.
    const auto down = [p](std::int64_t v) { return v >= 0 ? v / p : -((-v + p - 1) / p); };
    const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    if (p == 1) {
        // A pixel stands for a square of 2^shift cells a side: at shift 1, px = -7 covers columns
        // -14 and -13. At shift 0 it is the one cell. No grid lines are drawn at this scale.
        for (std::int64_t dy = 0; dy < (1 << shift); ++dy)
            for (std::int64_t dx = 0; dx < (1 << shift); ++dx)
                if (live.count({px * (1 << shift) + dx, py * (1 << shift) + dy}))
                    return clNavy;
        return border ? clGray : clCream;
    }
    const std::int64_t column = down(px), row = down(py);
    if (px != column * p && py != row * p && live.count({column, row}))
        return clNavy;
    if (border)
        return clGray;
    // The remainder of a negative row is negative or 0 in C++, and adding 5 brings it into 0 to 4:
    // row -3 gives 2, silver, and row -5 gives 0, gray.
    if (py == row * p)
        return ((row % 5) + 5) % 5 == 0 ? clGray : clSilver;
    if (px == column * p)
        return ((column % 5) + 5) % 5 == 0 ? clGray : clSilver;
    return clCream;
}

// The stage through the view's paint, into a control larger than the stage (cream beyond it),
// pixel for pixel, zoomed in at any place of the plane and zoomed out; a stage over exactly a
// board's rectangle is that board's picture; giving the board back gives its size and picture.
TEST(CellDraw, AStageShowsThePlaneAsTheBoardDrawsIt)
{
    struct TCase {
        const char* Name;
        int Width, Height, PixelsPerCell, Shift;
        std::int64_t OriginX, OriginY;
    };
    const TCase cases[] = {
        {"over the board's own rectangle", 12 * 7, 11 * 7, 7, 0, 0, 0},
        {"elsewhere on the plane, not a whole cell wide", 100, 61, 7, 0, -35, 14},
        {"at 2 pixels a cell", 60, 30, 2, 0, -20, -10},
        {"at a pixel a cell", 40, 30, 1, 0, -7, -5},
        {"at 2 cells a pixel", 40, 30, 1, 1, -7, -5},
        {"at 8 cells a pixel", 20, 12, 1, 3, -3, -2},
    };
    // Some cells lie outside the 12 x 11 board, at negative places and beyond its far edges, so
    // the stages elsewhere on the plane have cells to show.
    const std::vector<life::Cell> cells = {{0, 0}, {4, 4}, {5, 5}, {11, 10}, {-3, -2}, {9, 3}, {-20, -8}, {30, 12}};
    life::Universe universe;
    universe.Load(cells);
    std::set<std::pair<std::int64_t, std::int64_t>> live;
    for (const life::Cell& cell : cells)
        live.insert({cell.X, cell.Y});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto stage = std::make_shared<TStage>();
        stage->Width = c.Width;
        stage->Height = c.Height;
        stage->PixelsPerCell = c.PixelsPerCell;
        stage->OriginX = c.OriginX;
        stage->OriginY = c.OriginY;
        const int p = c.PixelsPerCell;
        // Zoomed out, the rectangle is counted in blocks, one to a pixel. Otherwise it is counted
        // in cells: the origins are whole multiples of p, so -35 / 7 is exactly -5, and the size
        // is rounded up, 100 pixels at 7 needing 15 cells, the last one cut.
        if (c.Shift > 0)
            universe.ReadBlocks({static_cast<std::int32_t>(c.OriginX), static_cast<std::int32_t>(c.OriginY), c.Width, c.Height},
                                c.Shift, stage->Cells);
        else
            universe.ReadRect({static_cast<std::int32_t>(c.OriginX / p), static_cast<std::int32_t>(c.OriginY / p),
                               (c.Width + p - 1) / p, (c.Height + p - 1) / p},
                              stage->Cells);
        TCellDraw view;
        SizeBoard(view, 12, 11, 7);
        // A deep copy, so the board's picture is kept apart from whatever the view does with its
        // own while the stage is up.
        const QImage board = view.Bitmap().Image().copy();
        view.SetStage(stage, QSize(c.Width + 5, c.Height + 9));
        ASSERT_EQ(view.size(), QSize(c.Width + 5, c.Height + 9));
        const QImage shown = view.grab().toImage();
        // Wrong pixels are counted rather than reported one by one, so a broken stage gives one
        // failure for its case.
        std::size_t wrong = 0;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) {
                const TColor expected = x < c.Width && y < c.Height
                    ? StagePixel(live, c.Width, c.Height, p, c.Shift, c.OriginX, c.OriginY, x, y)
                    : clCream;
                wrong += ColorOfPixel(shown.pixel(x, y)) != expected;
            }
        EXPECT_EQ(wrong, 0u);
        // True for the first case alone, whose stage covers the board exactly. It is compared with
        // TPicture as well, which states the board's look separately from StagePixel.
        if (c.OriginX == 0 && c.OriginY == 0) {
            TPicture open{12, 11, 7, {}};
            for (const life::Cell& cell : cells)
                if (cell.X >= 0 && cell.Y >= 0 && cell.X < 12 && cell.Y < 11)
                    open.painted.insert({cell.X, cell.Y});
            EXPECT_TRUE(Shows(c.Width, c.Height, [&](int x, int y) { return ColorOfPixel(shown.pixel(x, y)); }, open));
        }
        view.SetStage(nullptr);
        EXPECT_EQ(view.size(), QSize(84, 77));
        // QImage's comparison also looks at the format, so both are brought to the same one first.
        EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), board.convertToFormat(QImage::Format_RGB32));
    }
}

// All views together keep to one budget for their cells: a board whose first change would pass
// it raises and stays empty, and the cells of a view that is rebuilt or freed count no more.
TEST(CellDraw, CellsOfAllViewsKeepToOneBudget)
{
    // The budget is shared by all views, so it is kept here and put back at the end for the tests
    // that follow.
    const std::size_t budget = TCellDraw::CellMemoryBudget;
    // Later figures are taken relative to this, so cells held by other views do not upset them.
    const std::size_t before = TCellDraw::CellMemoryInUse();
    TCellDraw first;
    SizeBoard(first, 100, 100, 2);
    first.SetCell(1, 1, 1);
    // Measured after the first change, when the view has taken memory for its cells; the check
    // below expects at least a byte for each of the 10,000 cells.
    const std::size_t oneBoard = TCellDraw::CellMemoryInUse() - before;
    EXPECT_GE(oneBoard, 100u * 100u);
    // Leaves room for exactly two such boards, so the third view's first change is the one to
    // fail.
    TCellDraw::CellMemoryBudget = before + 2 * oneBoard;

    // On the heap, so that it can be freed midway to make room for the third view.
    auto second = std::make_unique<TCellDraw>();
    SizeBoard(*second, 100, 100, 2);
    second->SetCell(5, 5, 1);
    TCellDraw third;
    SizeBoard(third, 100, 100, 2);
    EXPECT_THROW(third.SetCell(3, 4, 1), std::runtime_error);
    EXPECT_EQ(third.Cell(3, 4), 0);
    EXPECT_TRUE(Shows(third.Bitmap(), {100, 100, 2, {}}));

    second.reset();
    third.SetCell(3, 4, 1);
    EXPECT_EQ(third.Cell(3, 4), 1);
    // A value beyond a byte needs the exact values of the whole board, which no longer fit.
    EXPECT_THROW(first.SetCell(2, 2, 300), std::runtime_error);
    // The failed change leaves the cell as it was. The first and third boards fill the budget at
    // this point.
    EXPECT_EQ(first.Cell(2, 2), 0);
    first.SetBoardWidth(50);
    // The new width gave back the first view's cells, and it takes none until a cell changes, so
    // the third board alone is left in the count.
    EXPECT_EQ(TCellDraw::CellMemoryInUse(), before + oneBoard);
    TCellDraw::CellMemoryBudget = budget;
}
