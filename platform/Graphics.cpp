#include "platform/Graphics.h"

#include <algorithm>
#include <cstdlib>

void TBitmap::SetWidth(int width)
{
    Resize(width, height_);
}

void TBitmap::SetHeight(int height)
{
    Resize(width_, height);
}

void TBitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<std::uint32_t>().swap(pixels_);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), PixelOf(clBlack));
    width_ = width;
    height_ = height;
}

QImage TBitmap::Image() const
{
    if (pixels_.empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(pixels_.data()), width_, height_,
                  static_cast<qsizetype>(width_) * 4, QImage::Format_RGB32);
}

void TCanvas::FillRect(int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bitmap_.Width());
    bottom = std::min(bottom, bitmap_.Height());
    if (left >= right || top >= bottom)
        return;
    const std::uint32_t pixel = PixelOf(BrushColor);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = bitmap_.Row(y);
        std::fill(row + left, row + right, pixel);
    }
}

void TCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void TCanvas::Plot(int x, int y, std::uint32_t pixel)
{
    if (x >= 0 && y >= 0 && x < bitmap_.Width() && y < bitmap_.Height())
        bitmap_.Row(y)[x] = pixel;
}

void TCanvas::LineTo(int x, int y)
{
    const std::uint32_t pixel = PixelOf(PenColor);
    const int x0 = penX_;
    const int y0 = penY_;
    if (y0 == y && x0 != x) {
        // Horizontal: one span, the end point excluded.
        const int from = x > x0 ? x0 : x + 1;
        const int to = x > x0 ? x - 1 : x0;
        if (y0 >= 0 && y0 < bitmap_.Height()) {
            const int a = std::max(from, 0);
            const int b = std::min(to, bitmap_.Width() - 1);
            if (a <= b)
                std::fill(bitmap_.Row(y0) + a, bitmap_.Row(y0) + b + 1, pixel);
        }
    } else if (x0 == x && y0 != y) {
        // Vertical: one pixel per row, the end point excluded.
        const int from = y > y0 ? y0 : y + 1;
        const int to = y > y0 ? y - 1 : y0;
        if (x0 >= 0 && x0 < bitmap_.Width()) {
            const int a = std::max(from, 0);
            const int b = std::min(to, bitmap_.Height() - 1);
            for (int row = a; row <= b; ++row)
                bitmap_.Row(row)[x0] = pixel;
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
        while (px != x || py != y) {
            Plot(px, py, pixel);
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
