#include "components/BoardPicture.h"

#include "platform/Graphics.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t GridLinePixel(std::int64_t index)
{
    return PixelOf(index % 5 == 0 ? clGray : clSilver);
}

std::int64_t FloorDivide(std::int64_t value, std::int64_t by)
{
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// Calls visit(i) for every set bit i from `first` to `last` - 1 of a row of bits.
template <class Visit>
void ForEachSetBit(const std::uint64_t* bits, std::int64_t first, std::int64_t last, Visit&& visit)
{
    if (first >= last)
        return;
    for (std::int64_t word = first >> 6; word <= (last - 1) >> 6; ++word) {
        std::uint64_t value = bits[word];
        if (word == first >> 6)
            value &= ~std::uint64_t{0} << (first & 63);
        for (; value; value &= value - 1) {
            const std::int64_t i = word * 64 + __builtin_ctzll(value);
            if (i >= last)
                return;
            visit(i);
        }
    }
}

// A stage at a pixel a cell or zoomed out: each pixel navy while a cell under it lives, else
// cream, or gray on the border.
void DrawBareStage(const TStage& stage, const QRect& part, const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride)
{
    const std::uint32_t navy = PixelOf(clNavy);
    const std::uint32_t gray = PixelOf(clGray);
    const std::uint32_t cream = PixelOf(clCream);
    const int left = part.left();
    const int right = part.right() + 1;
    const auto span = static_cast<std::size_t>(right - left);
    std::vector<std::uint32_t> background(span, cream);
    if (left == 0)
        background[0] = gray;
    if (right == stage.Width)
        background[span - 1] = gray;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - area.top()) * stride + (left - area.left());
        if (y == 0 || y == stage.Height - 1)
            std::fill(row, row + span, gray);
        else
            std::copy(background.begin(), background.end(), row);
        const std::uint64_t* bits = stage.Cells.Bits.data() + static_cast<std::size_t>(y) * stage.Cells.WordsPerRow;
        ForEachSetBit(bits, left, right, [&](std::int64_t x) { row[x - left] = navy; });
    }
}

// What a row of pixels of a ruled picture is: the border, a horizontal grid line of its pixel, or
// a row through the interiors of a row of cells (the bottom border too runs through them).
struct TPixelRow {
    bool Border = false;
    bool GridLine = false;
    std::uint32_t GridPixel = 0;   // a grid line's
    std::int64_t CellRow = 0;      // the row of cells it runs through, when it is no grid line
};

// Draws the pixel rows `top` to `bottom` - 1 of a ruled picture, `span` pixels from its column
// `left`: rowOf(y) tells what row y is; a row through cells starts as `ruled` (the border gray,
// a grid line its pixel with the side borders drawSideBorders gives it) and gets its cells'
// interiors from paintInteriors(row, cellRow). The rows through the same cells are alike but for
// the border, so each is drawn once and copied to the rows below it.
template <class RowOf, class DrawSideBorders, class PaintInteriors>
void DrawRuledRows(int top, int bottom, int left, const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride,
                   const std::vector<std::uint32_t>& ruled, RowOf rowOf, DrawSideBorders drawSideBorders,
                   PaintInteriors paintInteriors)
{
    const std::size_t span = ruled.size();
    const std::uint32_t gray = PixelOf(clGray);
    const std::uint32_t* interiorRow = nullptr;   // the row the next pixel row repeats, if any
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - area.top()) * stride + (left - area.left());
        const TPixelRow kind = rowOf(y);
        if (interiorRow && !kind.Border && !kind.GridLine) {
            std::memcpy(row, interiorRow, span * sizeof(std::uint32_t));
            continue;
        }
        interiorRow = nullptr;
        if (kind.Border) {
            std::fill(row, row + span, gray);
        } else if (kind.GridLine) {
            std::fill(row, row + span, kind.GridPixel);
            drawSideBorders(row);
        } else {
            std::copy(ruled.begin(), ruled.end(), row);
        }
        if (!kind.GridLine) {
            paintInteriors(row, kind.CellRow);
            if (!kind.Border)
                interiorRow = row;
        }
    }
}

}   // namespace

// Row by row, in spans: every pixel row is either the border, a horizontal grid line, or a row
// through the interiors of one row of cells. All such rows through the same cells are alike
// (except the bottom border), so each is drawn once and copied to the rows below it.
void DrawBoardPicture(const TBoardPicture& board, const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride)
{
    const int cellSize = board.CellSize;
    const int width = board.Columns * cellSize;
    const int height = board.Rows * cellSize;
    const QRect part = area & QRect(0, 0, width, height);
    if (part.isEmpty())
        return;
    const int left = part.left();
    const int right = part.right() + 1;
    const int top = part.top();
    const int bottom = part.bottom() + 1;
    const auto span = static_cast<std::size_t>(right - left);
    const std::uint32_t gray = PixelOf(clGray);
    const std::uint32_t navy = PixelOf(clNavy);

    // The pixel of a painted cell's interior.
    const auto paint = [&](std::size_t index) {
        return board.Values ? (*board.StatePixels)[(*board.Values)[index]] : navy;
    };

    // Bare cells of one pixel: each pixel is its cell, navy (or its state's colour) while painted,
    // and cream otherwise.
    if (board.Bare && cellSize == 1) {
        const std::uint32_t cream = PixelOf(clCream);
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - area.top()) * stride + (left - area.left());
            const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(board.Columns);
            for (int x = left; x < right; ++x) {
                const std::size_t index = first + static_cast<std::size_t>(x);
                row[x - left] = !board.Painted.empty() && board.Painted[index] ? paint(index) : cream;
            }
        }
        return;
    }

    // A row between two horizontal grid lines, before any cell is painted on it: cream, the
    // vertical grid lines, the left and right border.
    std::vector<std::uint32_t> ruled(span, PixelOf(clCream));
    for (int i = std::max(1, (left + cellSize - 1) / cellSize); i <= board.Columns && i * cellSize < right; ++i)
        ruled[static_cast<std::size_t>(i * cellSize - left)] = GridLinePixel(i);
    const auto drawSideBorders = [&](std::uint32_t* row) {
        if (left == 0)
            row[0] = gray;
        if (right == width)
            row[span - 1] = gray;
    };
    drawSideBorders(ruled.data());

    const auto fillInteriors = [&](std::uint32_t* row, auto&& marked, auto&& pixel) {
        const int lastColumn = std::min(board.Columns - 1, (right - 1) / cellSize);
        for (int column = left / cellSize; column <= lastColumn; ++column) {
            if (!marked(column))
                continue;
            const int from = std::max(column * cellSize + 1, left);
            const int to = std::min((column + 1) * cellSize, right);
            if (from < to)
                std::fill(row + (from - left), row + (to - left), pixel(column));
        }
    };
    const auto paintInteriors = [&](std::uint32_t* row, int cellRow) {
        if (!board.Painted.empty()) {
            const std::size_t first = static_cast<std::size_t>(cellRow) * static_cast<std::size_t>(board.Columns);
            fillInteriors(row, [&](int column) { return board.Painted[first + static_cast<std::size_t>(column)]; },
                          [&](int column) { return paint(first + static_cast<std::size_t>(column)); });
        }
    };

    const auto rowOf = [&](int y) {
        TPixelRow kind;
        kind.Border = y == 0 || y == height - 1;
        kind.GridLine = y % cellSize == 0;
        kind.CellRow = y / cellSize;
        if (kind.GridLine)
            kind.GridPixel = GridLinePixel(kind.CellRow);
        return kind;
    };
    DrawRuledRows(top, bottom, left, area, pixels, stride, ruled, rowOf, drawSideBorders, paintInteriors);
}

// Row by row as the board's picture is drawn: a row of pixels is the border, a grid line, or a
// row through the interiors of one row of cells, and the rows through the same cells are alike.
void DrawStagePicture(const TStage& stage, const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride)
{
    const QRect part = area & QRect(0, 0, stage.Width, stage.Height);
    if (part.isEmpty() || stage.Cells.Bits.empty())
        return;
    const int p = stage.PixelsPerCell;
    if (p <= 1) {
        DrawBareStage(stage, part, area, pixels, stride);
        return;
    }
    const std::uint32_t navy = PixelOf(clNavy);
    const std::uint32_t gray = PixelOf(clGray);
    const int left = part.left();
    const int right = part.right() + 1;
    const auto span = static_cast<std::size_t>(right - left);
    const std::int64_t firstColumn = FloorDivide(stage.OriginX, p);
    const std::int64_t firstRow = FloorDivide(stage.OriginY, p);

    // Cream with the vertical grid lines and the side borders.
    std::vector<std::uint32_t> ruled(span, PixelOf(clCream));
    for (int x = left; x < right; ++x) {
        const std::int64_t plane = stage.OriginX + x;
        const std::int64_t column = FloorDivide(plane, p);
        if (plane == column * p)
            ruled[static_cast<std::size_t>(x - left)] = GridLinePixel(((column % 5) + 5) % 5);
    }
    const auto drawSideBorders = [&](std::uint32_t* row) {
        if (left == 0)
            row[0] = gray;
        if (right == stage.Width)
            row[span - 1] = gray;
    };
    drawSideBorders(ruled.data());

    // The live cells' interiors along a row of cells: the pixels of each cell off its grid line.
    const std::int64_t columnFrom = FloorDivide(stage.OriginX + left, p) - firstColumn;
    const std::int64_t columnTo = FloorDivide(stage.OriginX + right - 1, p) - firstColumn + 1;
    const auto paintInteriors = [&](std::uint32_t* row, std::int64_t cellRow) {
        const std::uint64_t* bits = stage.Cells.Bits.data() + static_cast<std::size_t>(cellRow) * stage.Cells.WordsPerRow;
        const std::uint8_t* states =
            stage.States.empty() ? nullptr : stage.States.data() + static_cast<std::size_t>(cellRow * stage.Cells.Area.Width);
        ForEachSetBit(bits, columnFrom, columnTo, [&](std::int64_t column) {
            const std::int64_t start = (firstColumn + column) * p - stage.OriginX;
            const auto from = static_cast<int>(std::max<std::int64_t>(start + 1, left));
            const auto to = static_cast<int>(std::min<std::int64_t>(start + p, right));
            if (from < to)
                std::fill(row + (from - left), row + (to - left), states ? stage.StatePixels[states[column]] : navy);
        });
    };

    const auto rowOf = [&](int y) {
        const std::int64_t plane = stage.OriginY + y;
        const std::int64_t cellRow = FloorDivide(plane, p);
        TPixelRow kind;
        kind.Border = y == 0 || y == stage.Height - 1;
        kind.GridLine = plane == cellRow * p;
        kind.CellRow = cellRow - firstRow;
        if (kind.GridLine)
            kind.GridPixel = GridLinePixel(((cellRow % 5) + 5) % 5);
        return kind;
    };
    DrawRuledRows(part.top(), part.bottom() + 1, left, area, pixels, stride, ruled, rowOf, drawSideBorders,
                  paintInteriors);
}
