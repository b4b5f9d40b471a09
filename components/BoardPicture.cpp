#include "components/BoardPicture.h"

#include "platform/Graphics.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t GridLinePixel(int index)
{
    return PixelOf(index % 5 == 0 ? clGray : clSilver);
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
        return board.Values ? (*board.StatePixels)[static_cast<std::size_t>((*board.Values)[index]) & 255] : navy;
    };

    // Bare cells of one pixel: each pixel is its cell, navy (or its state's colour) while painted
    // or alive, and cream otherwise.
    if (board.Bare && cellSize == 1) {
        const std::uint32_t cream = PixelOf(clCream);
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - area.top()) * stride + (left - area.left());
            const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(board.Columns);
            for (int x = left; x < right; ++x) {
                const std::size_t index = first + static_cast<std::size_t>(x);
                if (board.Live)
                    row[x - left] = board.Live->At(x, y) ? navy : cream;
                else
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
        if (board.Live) {
            fillInteriors(row, [&](int column) { return board.Live->At(column, cellRow); }, [&](int) { return navy; });
        } else if (!board.Painted.empty()) {
            const std::size_t first = static_cast<std::size_t>(cellRow) * static_cast<std::size_t>(board.Columns);
            fillInteriors(row, [&](int column) { return board.Painted[first + static_cast<std::size_t>(column)]; },
                          [&](int column) { return paint(first + static_cast<std::size_t>(column)); });
        }
    };

    const std::uint32_t* interiorRow = nullptr;   // the row the next pixel row repeats, if any
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - area.top()) * stride + (left - area.left());
        const bool border = y == 0 || y == height - 1;
        const bool gridLine = y % cellSize == 0;
        if (interiorRow && !border && !gridLine) {
            std::memcpy(row, interiorRow, span * sizeof(std::uint32_t));
            continue;
        }
        interiorRow = nullptr;
        if (border) {
            std::fill(row, row + span, gray);
        } else if (gridLine) {
            std::fill(row, row + span, GridLinePixel(y / cellSize));
            drawSideBorders(row);
        } else {
            std::copy(ruled.begin(), ruled.end(), row);
        }
        if (!gridLine) {
            paintInteriors(row, y / cellSize);
            if (!border)
                interiorRow = row;
        }
    }
}
