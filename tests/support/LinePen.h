#pragma once
// A one-pixel solid pen on a bitmap, drawing as the designed platform's canvas does: a line stops
// one pixel short of its end point and leaves the pen there, later lines cover earlier ones, and
// everything is clipped to the bitmap. The program draws its board rules as spans of its own; the
// tests draw them with this pen, line by line, to check that the spans are the same pixels.

#include "platform/Graphics.h"

class TLinePen {
public:
    explicit TLinePen(TBitmap& bitmap) : FBitmap(bitmap) {}

    TColor Color = clBlack;

    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y), that point excluded, and moves the pen there.
    void LineTo(int x, int y);

private:
    void Plot(int x, int y, std::uint32_t pixel);

    TBitmap& FBitmap;
    int FPenX = 0;
    int FPenY = 0;
};
