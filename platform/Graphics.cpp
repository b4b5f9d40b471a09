#include "platform/Graphics.h"

#include <algorithm>

void TBitmap::SetWidth(int width)
{
    Resize(width, FHeight);
}

void TBitmap::SetHeight(int height)
{
    Resize(FWidth, height);
}

void TBitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    std::vector<std::uint32_t>().swap(FPixels);
    FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), PixelOf(clBlack));
    FWidth = width;
    FHeight = height;
}

QImage TBitmap::Image() const
{
    if (FPixels.empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(FPixels.data()), FWidth, FHeight,
                  static_cast<qsizetype>(FWidth) * 4, QImage::Format_RGB32);
}

void TCanvas::FillRect(int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, FBitmap.Width());
    bottom = std::min(bottom, FBitmap.Height());
    if (left >= right || top >= bottom)
        return;
    const std::uint32_t pixel = PixelOf(BrushColor);
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = FBitmap.Row(y);
        std::fill(row + left, row + right, pixel);
    }
}

