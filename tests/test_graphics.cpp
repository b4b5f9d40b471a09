// The raster's drawing rules: fills and lines exclude their right and bottom ends, everything is
// clipped to the bitmap, and later drawing covers earlier drawing.

#include "platform/Graphics.h"
#include "support/LinePen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bitmap as text, one character per pixel: '.' for the background, else the key of its
// colour.
std::string Picture(const TBitmap& bitmap)
{
    std::string text;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            switch (bitmap.Pixel(x, y)) {
            case clCream: text += '.'; break;
            case clNavy: text += 'N'; break;
            case clGray: text += 'G'; break;
            case clSilver: text += 'S'; break;
            default: text += '?';
            }
        }
        text += '\n';
    }
    return text;
}

class Raster : public testing::Test {
protected:
    void Start(int width, int height)
    {
        bitmap.SetWidth(width);
        bitmap.SetHeight(height);
        canvas().BrushColor = clCream;
        canvas().FillRect(0, 0, width, height);
    }
    TCanvas& canvas() { return bitmap.Canvas(); }
    void Line(int x0, int y0, int x1, int y1, TColor color)
    {
        TLinePen pen(bitmap);
        pen.Color = color;
        pen.MoveTo(x0, y0);
        pen.LineTo(x1, y1);
    }

    TBitmap bitmap;
};

TEST_F(Raster, FillExcludesRightAndBottom)
{
    Start(5, 4);
    canvas().BrushColor = clNavy;
    canvas().FillRect(1, 1, 3, 3);
    EXPECT_EQ(Picture(bitmap), ".....\n"
                               ".NN..\n"
                               ".NN..\n"
                               ".....\n");
}

TEST_F(Raster, FillIsClippedAndAnEmptyRectangleDrawsNothing)
{
    Start(4, 3);
    canvas().BrushColor = clNavy;
    canvas().FillRect(2, 2, 2, 9);   // no width
    canvas().FillRect(3, 1, 1, 2);   // right of left
    EXPECT_EQ(Picture(bitmap), "....\n....\n....\n");
    canvas().FillRect(-5, -5, 2, 1);
    canvas().FillRect(3, 2, 100, 100);
    EXPECT_EQ(Picture(bitmap), "NN..\n"
                               "....\n"
                               "...N\n");
}

TEST_F(Raster, LinesStopOnePixelShortInEveryDirection)
{
    Start(5, 5);
    Line(0, 0, 4, 0, clNavy);   // rightwards
    Line(4, 1, 0, 1, clGray);   // leftwards
    Line(0, 2, 0, 4, clSilver); // downwards
    Line(4, 4, 4, 2, clNavy);   // upwards
    Line(1, 2, 3, 4, clGray);   // diagonal
    EXPECT_EQ(Picture(bitmap), "NNNN.\n"
                               ".GGGG\n"
                               "SG...\n"
                               "S.G.N\n"
                               "....N\n");
}

TEST_F(Raster, LineToMovesThePenSoABorderClosesExactly)
{
    Start(4, 3);
    TLinePen pen(bitmap);
    pen.Color = clGray;
    pen.MoveTo(0, 0);
    pen.LineTo(3, 0);
    pen.LineTo(3, 2);
    pen.LineTo(0, 2);
    pen.LineTo(0, 0);
    EXPECT_EQ(Picture(bitmap), "GGGG\n"
                               "G..G\n"
                               "GGGG\n");
}

TEST_F(Raster, LinesAreClippedToTheBitmap)
{
    Start(4, 3);
    Line(4, 0, 4, 3, clNavy);      // the column just outside leaves no mark
    Line(0, 3, 4, 3, clNavy);      // the row just outside too
    Line(-10, 1, 100, 1, clGray);  // through the bitmap from far outside
    Line(2, -50, 2, 50, clSilver);
    Line(-1, -1, -20, -20, clNavy);
    EXPECT_EQ(Picture(bitmap), "..S.\n"
                               "GGSG\n"
                               "..S.\n");
}

TEST_F(Raster, LaterDrawingCoversEarlier)
{
    Start(3, 3);
    Line(1, 0, 1, 3, clSilver);
    Line(0, 1, 3, 1, clGray);
    canvas().BrushColor = clNavy;
    canvas().FillRect(1, 1, 3, 3);
    EXPECT_EQ(Picture(bitmap), ".S.\n"
                               "GNN\n"
                               ".NN\n");
}

TEST(Colors, PixelsHoldTheColoursInQtsOwnOrder)
{
    EXPECT_EQ(PixelOf(clCream), 0xFFFFFBF0u);   // $00F0FBFF is red FF, green FB, blue F0
    EXPECT_EQ(PixelOf(clNavy), 0xFF000080u);
    for (const TColor color : {clBlack, clNavy, clGray, clSilver, clWhite, clCream})
        EXPECT_EQ(ColorOfPixel(PixelOf(color)), color);
}

TEST(Colors, TheImageSharesThePixelsAndShowsTheColours)
{
    TBitmap bitmap;
    bitmap.SetWidth(3);
    bitmap.SetHeight(2);
    bitmap.Canvas().BrushColor = clCream;
    bitmap.Canvas().FillRect(0, 0, 3, 2);
    bitmap.Canvas().BrushColor = clNavy;
    bitmap.Canvas().FillRect(2, 1, 3, 2);
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(bitmap.Row(0)));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0xFF, 0xFB, 0xF0));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0x00, 0x00, 0x80));
}

} // namespace
