#pragma once
// The measures of the stack of prose boxes and boards in the scroll box.
// The layout itself is the main window's (PlaceProse, PlaceBoard, LayOutStack).

#include <algorithm>

constexpr int kFirstTop = 3;
constexpr int kMemoLeft = 10;
constexpr int kMemoMargin = 40;
constexpr int kLineHeight = 14;
constexpr int kMemoGap = 2;
constexpr int kBoardGap = 30;
// The line under a board that says what its pattern is, while the captions are shown.
constexpr int kCaptionHeight = 16;
constexpr int kLeastBoardLeft = 10;

// The size a prose box is laid out with: its width and its display lines at that width.
struct TProseSize {
    int Width;
    int Lines;
};

// The size a chunk's record holds for its prose box.
struct TChunkRecord;
TProseSize RecordedProse(const TChunkRecord& record);

// A board centred on half the window's outer width, never left of kLeastBoardLeft.
inline int BoardLeft(int windowWidth, int boardWidth)
{
    return std::max(windowWidth / 2 - boardWidth / 2, kLeastBoardLeft);
}
