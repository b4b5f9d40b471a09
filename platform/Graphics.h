#pragma once
// Colours, an off-screen 32-bit raster and a canvas that draws on it, with the drawing rules the
// board view relies on: a brush fill with right and bottom exclusive, later drawing covering
// earlier drawing, and everything clipped to the bitmap. (The board's rules are drawn as spans by
// the board picture itself; the tests draw them with a pen, the designed way, to check it.)

#include <QImage>

#include <cstdint>
#include <vector>

// $00BBGGRR, as colour values are written throughout the program.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clCream = 0x00F0FBFF;

// The longest side, in pixels, that Qt's raster painter paints: a view, an image or a picture
// larger than this is drawn only up to it.
constexpr int kLargestPaintedSide = 32767;

// The raster's own pixel value (0xFFRRGGBB, QImage::Format_RGB32) for a colour.
constexpr std::uint32_t PixelOf(TColor color)
{
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// The colour a raster pixel shows.
constexpr TColor ColorOfPixel(std::uint32_t pixel)
{
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

class TBitmap;

class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : FBitmap(bitmap) {}

    TColor BrushColor = clWhite;

    // Fills the pixels from (left, top) to (right - 1, bottom - 1) with the brush colour.
    void FillRect(int left, int top, int right, int bottom);

private:
    TBitmap& FBitmap;
};

class TBitmap {
public:
    TBitmap() : FCanvas(*this) {}
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Resizing keeps no picture: the pixels of a new size are black.
    void SetWidth(int width);
    void SetHeight(int height);

    TCanvas& Canvas() { return FCanvas; }

    TColor Pixel(int x, int y) const { return ColorOfPixel(FPixels[Index(x, y)]); }
    std::uint32_t* Row(int y) { return FPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth); }

    // A QImage over the bitmap's own pixels (no copy); valid until the next resize.
    QImage Image() const;

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(x);
    }
    void Resize(int width, int height);

    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> FPixels;
    TCanvas FCanvas;
};
