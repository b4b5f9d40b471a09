#include "document/BoardCamera.h"

#include <algorithm>
#include <cmath>

namespace {

std::int64_t FloorDivide(std::int64_t value, std::int64_t by)
{
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

} // namespace

TBoardCamera::TBoardCamera(int width, int height, int pixelsPerCell, std::int64_t originX, std::int64_t originY)
    : FWidth(std::max(0, width)), FHeight(std::max(0, height)), FRung(RungOf(pixelsPerCell)), FClosest(FRung),
      FOriginX(originX), FOriginY(originY)
{
}

int TBoardCamera::RungOf(int pixelsPerCell)
{
    const auto above = std::upper_bound(kPixelSizes.begin(), kPixelSizes.end(), pixelsPerCell);
    return std::max(0, static_cast<int>(above - kPixelSizes.begin()) - 1);
}

int TBoardCamera::PixelsPerCell() const
{
    return FRung >= 0 ? kPixelSizes[static_cast<std::size_t>(FRung)] : 1;
}

int TBoardCamera::CellsShift() const
{
    return FRung < 0 ? -FRung : 0;
}

std::int64_t TBoardCamera::Snapped(std::int64_t origin) const
{
    const int p = PixelsPerCell();
    return FloorDivide(origin, p) * p;
}

life::Rect TBoardCamera::Cells() const
{
    if (FWidth == 0 || FHeight == 0)
        return {};
    const std::int64_t x = OriginX();
    const std::int64_t y = OriginY();
    if (FRung < 0) {
        const std::int64_t scale = std::int64_t{1} << CellsShift();
        return {static_cast<std::int32_t>(x * scale), static_cast<std::int32_t>(y * scale), FWidth * scale, FHeight * scale};
    }
    const int p = PixelsPerCell();
    return {static_cast<std::int32_t>(x / p), static_cast<std::int32_t>(y / p), (FWidth + p - 1) / p, (FHeight + p - 1) / p};
}

// The plane pixels the box's columns cover at `rung`, first to last - 1.

TBoardCamera::TSpan TBoardCamera::Columns(const life::Rect& box, int rung) const
{
    if (rung < 0)
        return {std::int64_t{box.Left} >> -rung, ((std::int64_t{box.Left} + box.Width - 1) >> -rung) + 1};
    const int p = kPixelSizes[static_cast<std::size_t>(rung)];
    return {std::int64_t{box.Left} * p, (std::int64_t{box.Left} + box.Width) * p};
}

TBoardCamera::TSpan TBoardCamera::Rows(const life::Rect& box, int rung) const
{
    return Columns({box.Top, box.Left, box.Height, box.Width}, rung);
}

std::int64_t TBoardCamera::Margin(int side) const
{
    return side >= 8 ? std::max(1, side / 16) : 0;
}

bool TBoardCamera::Fits(const life::Rect& box, int rung, double share) const
{
    const TSpan columns = Columns(box, rung);
    const TSpan rows = Rows(box, rung);
    return static_cast<double>(columns.Last - columns.First) <= share * static_cast<double>(FWidth - 2 * Margin(FWidth))
        && static_cast<double>(rows.Last - rows.First) <= share * static_cast<double>(FHeight - 2 * Margin(FHeight));
}

int TBoardCamera::ClosestFitting(const life::Rect& box, double share) const
{
    int rung = FClosest;
    while (rung > kLowestRung && !Fits(box, rung, share))
        --rung;
    return rung;
}

// Changes the rung keeping the plane's point under stage pixel (x, y) where it is.
void TBoardCamera::SetRung(int rung, int x, int y)
{
    rung = std::clamp(rung, kLowestRung, kHighestRung);
    if (rung == FRung)
        return;
    const auto toCells = [](int from, double pixel) {
        return from < 0 ? std::ldexp(pixel, -from) : pixel / kPixelSizes[static_cast<std::size_t>(from)];
    };
    const auto toPixels = [](int to, double cell) {
        return to < 0 ? std::ldexp(cell, to) : cell * kPixelSizes[static_cast<std::size_t>(to)];
    };
    const double cellX = toCells(FRung, static_cast<double>(FOriginX) + x + 0.5);
    const double cellY = toCells(FRung, static_cast<double>(FOriginY) + y + 0.5);
    FRung = rung;
    FOriginX = std::llround(toPixels(rung, cellX) - x - 0.5);
    FOriginY = std::llround(toPixels(rung, cellY) - y - 0.5);
}

void TBoardCamera::Centre(const life::Rect& box)
{
    const TSpan columns = Columns(box, FRung);
    const TSpan rows = Rows(box, FRung);
    FOriginX = FloorDivide(columns.First + columns.Last - FWidth, 2);
    FOriginY = FloorDivide(rows.First + rows.Last - FHeight, 2);
}

void TBoardCamera::Pan(std::int64_t dx, std::int64_t dy)
{
    FOriginX += dx;
    FOriginY += dy;
}

void TBoardCamera::ZoomAbout(int steps, int x, int y)
{
    SetRung(FRung + steps, x, y);
}

void TBoardCamera::ZoomTo(int pixelsPerCell)
{
    SetRung(RungOf(pixelsPerCell), FWidth / 2, FHeight / 2);
}

void TBoardCamera::Fit(const life::Rect& box)
{
    if (box.Width <= 0)
        return;
    FRung = ClosestFitting(box, 1.0);
    Centre(box);
}

void TBoardCamera::Follow(const life::Rect& box)
{
    if (box.Width <= 0 || FWidth == 0 || FHeight == 0)
        return;
    const int fitting = ClosestFitting(box, 1.0);
    const int roomy = ClosestFitting(box, 0.8);
    if (FRung > fitting || FRung < roomy) {
        FRung = FRung > fitting ? fitting : roomy;
        Centre(box);
        return;
    }
    // At this rung the box fits: the view moves just far enough to have it inside the margin.
    const auto keepInside = [](std::int64_t& origin, int side, std::int64_t margin, TSpan span) {
        if (span.First < origin + margin)
            origin = span.First - margin;
        else if (span.Last > origin + side - margin)
            origin = span.Last - side + margin;
    };
    keepInside(FOriginX, FWidth, Margin(FWidth), Columns(box, FRung));
    keepInside(FOriginY, FHeight, Margin(FHeight), Rows(box, FRung));
}
