#pragma once
// TBoardCamera: which part of the unbounded plane a board's stage shows, at which zoom, and how
// it keeps a pattern in sight as it runs.
//
// The zoom is a rung of one ladder: from 32 down to 1 pixels a cell, then 2, 4, 8, ... cells a
// pixel. The camera looks at the plane in the pixels of its zoom: at p pixels a cell, plane pixel
// X lies in cell floor(X / p); at 2^s cells a pixel, plane pixel X covers the cells X * 2^s to
// (X + 1) * 2^s - 1. The stage's top-left pixel is plane pixel (OriginX, OriginY), so every
// position is a whole number and a view drawn twice is the same view.
//
// Following: with autofit on, the camera keeps the pattern's bounding box inside the stage, a
// margin clear of its edges. It moves no more than it has to, so a spaceship is followed at its
// own speed and an oscillator does not shake the view, and it zooms out only when the box no
// longer fits and in only when the box would fill no more than four fifths of the stage one rung
// or more further in, so that a box that grows and shrinks by a cell does not make it jump back
// and forth. It never zooms in past the rung it was given as its closest.

#include "life/Universe.h"

#include <array>
#include <cstdint>

class TBoardCamera {
public:
    // The rungs of pixels a cell, smallest first; the window's zoom steps through the same ones.
    static constexpr std::array<int, 16> kPixelSizes = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, 32};
    // Zoomed out at most to 2^20 cells a pixel: a stage of some thousands of pixels then spans
    // the whole plane of 2^32 cells.
    static constexpr int kMostCellsShift = 20;

    TBoardCamera() = default;
    // A stage of `width` x `height` pixels at `pixelsPerCell` (a rung of kPixelSizes, or the
    // nearest smaller one) whose top-left pixel is plane pixel (originX, originY), zooming in by
    // itself to that size at most.
    TBoardCamera(int width, int height, int pixelsPerCell, std::int64_t originX, std::int64_t originY);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // The plane pixel at the stage's top-left: zoomed in, always a cell's top-left pixel, so that
    // the stage begins with a whole cell and shows cells Cells() whole but for its right and
    // bottom edges. Panning by a few pixels at a time adds up until it makes a cell.
    std::int64_t OriginX() const { return Snapped(FOriginX); }
    std::int64_t OriginY() const { return Snapped(FOriginY); }
    // Pixels a cell when zoomed in or at 1; 1 when zoomed out.
    int PixelsPerCell() const;
    // 2^CellsShift() cells a pixel when zoomed out; 0 otherwise.
    int CellsShift() const;
    // Cells a pixel: 1/7 at 7 pixels a cell, 4 at four cells a pixel, as a fraction.
    std::int64_t CellsPerPixelNumerator() const { return std::int64_t{1} << CellsShift(); }
    int CellsPerPixelDenominator() const { return PixelsPerCell(); }
    // Every cell the stage shows, wholly or in part.
    life::Rect Cells() const;

    bool Autofit() const { return FAutofit; }
    void SetAutofit(bool on) { FAutofit = on; }

    // Moves the view by (dx, dy) stage pixels: the pattern moves the other way.
    void Pan(std::int64_t dx, std::int64_t dy);
    // Zooms `steps` rungs in (below 0: out), keeping the plane's point under stage pixel (x, y).
    void ZoomAbout(int steps, int x, int y);
    // Zooms to `pixelsPerCell` about the stage's centre.
    void ZoomTo(int pixelsPerCell);
    // Zooms to the closest rung at which `box` fits inside the margin, no closer than the
    // camera's closest rung, and centres it; an empty box changes nothing.
    void Fit(const life::Rect& box);
    // Keeps `box` in sight as autofit does, whatever Autofit() says.
    void Follow(const life::Rect& box);

    bool operator==(const TBoardCamera&) const = default;

private:
    // Rung r >= 0 is kPixelSizes[r] pixels a cell; rung r < 0 is 2^-r cells a pixel.
    static constexpr int kLowestRung = -kMostCellsShift;
    static constexpr int kHighestRung = static_cast<int>(kPixelSizes.size()) - 1;

    struct TSpan {
        std::int64_t First;   // plane pixels first to last - 1
        std::int64_t Last;
    };

    static int RungOf(int pixelsPerCell);
    TSpan Columns(const life::Rect& box, int rung) const;
    TSpan Rows(const life::Rect& box, int rung) const;
    bool Fits(const life::Rect& box, int rung, double share) const;
    int ClosestFitting(const life::Rect& box, double share) const;
    void SetRung(int rung, int x, int y);
    void Centre(const life::Rect& box);
    std::int64_t Margin(int side) const;
    std::int64_t Snapped(std::int64_t origin) const;

    int FWidth = 0;
    int FHeight = 0;
    int FRung = 6;
    int FClosest = 6;
    std::int64_t FOriginX = 0;
    std::int64_t FOriginY = 0;
    bool FAutofit = true;
};
