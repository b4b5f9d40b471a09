/*
 * Draws lines by keeping a pen position and choosing one of three ways by direction: a filled row
 * span, a column of pixels, or a step-by-step walk. Straight lines are clipped before drawing,
 * slanted ones pixel by pixel in Plot.
 */
#include "support/LinePen.h"

#include <algorithm>
#include <cstdlib>

void TLinePen::MoveTo(int x, int y)
{
    FPenX = x;
    FPenY = y;
}

void TLinePen::Plot(int x, int y, std::uint32_t pixel)
{
    if (x >= 0 && y >= 0 && x < FBitmap.Width() && y < FBitmap.Height())
        FBitmap.Row(y)[x] = pixel;
}

void TLinePen::LineTo(int x, int y)
{
    const std::uint32_t pixel = PixelOf(Color);
    const int x0 = FPenX;
    const int y0 = FPenY;
    if (y0 == y && x0 != x) {
        // Horizontal: one span, the end point excluded.
        const int from = x > x0 ? x0 : x + 1;
        // Both ends are inclusive here. From x0 = 5 to x = 2 the span is 3 to 5, leaving out 2.
        const int to = x > x0 ? x - 1 : x0;
        if (y0 >= 0 && y0 < FBitmap.Height()) {
            const int a = std::max(from, 0);
            const int b = std::min(to, FBitmap.Width() - 1);
            if (a <= b)
                std::fill(FBitmap.Row(y0) + a, FBitmap.Row(y0) + b + 1, pixel);
        }
    } else if (x0 == x && y0 != y) {
        // Vertical: one pixel per row, the end point excluded.
        const int from = y > y0 ? y0 : y + 1;
        const int to = y > y0 ? y - 1 : y0;
        if (x0 >= 0 && x0 < FBitmap.Width()) {
            const int a = std::max(from, 0);
            const int b = std::min(to, FBitmap.Height() - 1);
            for (int row = a; row <= b; ++row)
                FBitmap.Row(row)[x0] = pixel;
        }
    } else {
        // Any other direction: Bresenham's walk, stopping before the end point.
        const int dx = std::abs(x - x0);
        const int dy = -std::abs(y - y0);
        const int sx = x0 < x ? 1 : -1;
        const int sy = y0 < y ? 1 : -1;
        int error = dx + dy;
        int px = x0;
        int py = y0;
        // A line of no length also comes here and draws nothing.
        while (px != x || py != y) {
            Plot(px, py, pixel);
            // From (0, 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0) and
            // (2, 1).
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                px += sx;
            }
            if (twice <= dx) {
                error += dx;
                py += sy;
            }
        }
    }
    MoveTo(x, y);
}
