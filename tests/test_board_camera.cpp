// The stage's camera: the zoom ladder and the point kept under the pointer, fitting a pattern of
// any size, and following one as it runs: a spaceship at its own speed, an oscillator without a
// jolt, a growing box zoomed out only when it has to be and never back and forth.

#include "document/BoardCamera.h"
#include "life/Universe.h"
#include "support/LifePatterns.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The plane cell under stage pixel (x, y), in cells (fractional when zoomed in).
std::pair<double, double> CellUnder(const TBoardCamera& camera, int x, int y)
{
    const double perPixel = static_cast<double>(camera.CellsPerPixelNumerator()) / camera.CellsPerPixelDenominator();
    return {(static_cast<double>(camera.OriginX()) + x + 0.5) * perPixel,
            (static_cast<double>(camera.OriginY()) + y + 0.5) * perPixel};
}

bool Inside(const life::Rect& box, const life::Rect& view)
{
    return box.Left >= view.Left && box.Top >= view.Top && box.Left + box.Width <= view.Left + view.Width
        && box.Top + box.Height <= view.Top + view.Height;
}

TEST(BoardCamera, ZoomsThroughTheLadderKeepingThePointUnderThePointer)
{
    TBoardCamera camera(560, 250, 7, -200, 0);
    EXPECT_EQ(camera.PixelsPerCell(), 7);
    EXPECT_EQ(camera.Cells(), (life::Rect{-29, 0, 80, 36}));   // snapped to whole cells
    const auto before = CellUnder(camera, 100, 40);
    const int sizes[] = {6, 5, 4, 3, 2, 1, 1, 1, 1};
    const int shifts[] = {0, 0, 0, 0, 0, 0, 1, 2, 3};
    for (int i = 0; i < 9; ++i) {
        camera.ZoomAbout(-1, 100, 40);
        EXPECT_EQ(camera.PixelsPerCell(), sizes[i]);
        EXPECT_EQ(camera.CellsShift(), shifts[i]);
        const auto after = CellUnder(camera, 100, 40);
        const double slack = static_cast<double>(camera.CellsPerPixelNumerator()) + 1;
        EXPECT_NEAR(after.first, before.first, slack);
        EXPECT_NEAR(after.second, before.second, slack);
    }
    // At 8 cells a pixel the stage spans eight times its pixels.
    EXPECT_EQ(camera.Cells().Width, 560 * 8);
    camera.ZoomTo(1);
    EXPECT_EQ(camera.PixelsPerCell(), 1);
    EXPECT_EQ(camera.CellsShift(), 0);
    for (int i = 0; i < 40; ++i)
        camera.ZoomAbout(1, 0, 0);
    EXPECT_EQ(camera.PixelsPerCell(), 32) << "the ladder ends at 32 pixels a cell";
    for (int i = 0; i < 60; ++i)
        camera.ZoomAbout(-1, 0, 0);
    EXPECT_EQ(camera.CellsShift(), TBoardCamera::kMostCellsShift);
}

TEST(BoardCamera, FitShowsAPatternOfAnySizeWholeAndNoCloserThanTheBoard)
{
    struct TCase {
        const char* Name;
        life::Rect Box;
        int PixelsPerCell;
        int CellsShift;
    };
    const TCase cases[] = {
        {"a glider stays at the board's size", {10, 10, 3, 3}, 7, 0},
        {"a soup of 1000 x 1000 cells", {0, 0, 1000, 1000}, 1, 3},
        {"a pattern of 10,000 x 10,000 cells", {-5000, -5000, 10000, 10000}, 1, 6},
        {"a wide line", {0, 0, 3000, 1}, 1, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBoardCamera camera(560, 250, 7, 0, 0);
        camera.Fit(c.Box);
        EXPECT_EQ(camera.PixelsPerCell(), c.PixelsPerCell);
        EXPECT_EQ(camera.CellsShift(), c.CellsShift);
        EXPECT_TRUE(Inside(c.Box, camera.Cells()));
    }
}

// A lightweight spaceship runs 2000 generations: always wholly in view, and once the view has
// caught up with it, the view moves no faster than the ship does (a cell every other generation
// at most, 7 pixels a cell) and stays at the board's zoom.
TEST(BoardCamera, FollowsASpaceshipAtItsSpeed)
{
    life::Universe universe;
    universe.Load(Picture({".O..O", "O....", "O...O", "OOOO."}));
    TBoardCamera camera(560, 250, 7, -200, 0);
    std::int64_t lastX = camera.OriginX();
    int moves = 0;
    for (int generation = 1; generation <= 2000; ++generation) {
        universe.Step(1);
        camera.Follow(universe.BoundingBox());
        ASSERT_TRUE(Inside(universe.BoundingBox(), camera.Cells())) << "generation " << generation;
        EXPECT_LE(std::abs(camera.OriginX() - lastX), 7) << "generation " << generation;
        moves += camera.OriginX() != lastX;
        lastX = camera.OriginX();
    }
    EXPECT_EQ(camera.PixelsPerCell(), 7);
    // The ship went 1000 cells west; the view went with it, a cell at a time.
    EXPECT_GE(moves, 900);
}

// An oscillator's box changes every generation (a blinker: 3 x 1, then 1 x 3); a box that grows
// and shrinks by a cell across the size at which it stops fitting makes the camera zoom once, not
// back and forth.
TEST(BoardCamera, HysteresisKeepsTheViewStill)
{
    TBoardCamera blinker(560, 250, 7, -200, 0);
    blinker.Follow({10, 10, 3, 1});
    const TBoardCamera settled = blinker;
    for (int i = 0; i < 10; ++i) {
        blinker.Follow(i % 2 ? life::Rect{10, 10, 3, 1} : life::Rect{11, 9, 1, 3});
        EXPECT_EQ(blinker, settled);
    }

    TBoardCamera growing(560, 250, 7, 0, 0);
    // 70 columns fit in the 490 pixels inside the margin at 7 pixels a cell; 71 do not.
    int changes = 0;
    int last = growing.PixelsPerCell();
    for (int i = 0; i < 20; ++i) {
        growing.Follow({0, 0, i % 2 ? 71 : 70, 10});
        changes += growing.PixelsPerCell() != last;
        last = growing.PixelsPerCell();
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(growing.PixelsPerCell(), 6);
    // A box a fifth of the stage zooms back in, to the board's size at most.
    growing.Follow({0, 0, 10, 5});
    EXPECT_EQ(growing.PixelsPerCell(), 7);
}

TEST(BoardCamera, PanningAddsUpPixelsIntoWholeCells)
{
    TBoardCamera camera(560, 250, 7, 0, 0);
    for (int i = 0; i < 6; ++i)
        camera.Pan(1, 0);
    EXPECT_EQ(camera.OriginX(), 0);
    camera.Pan(1, -1);
    EXPECT_EQ(camera.OriginX(), 7);
    EXPECT_EQ(camera.OriginY(), -7);
    EXPECT_EQ(camera.Cells().Left, 1);
    EXPECT_EQ(camera.Cells().Top, -1);
}

} // namespace
