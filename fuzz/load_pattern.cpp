// Fuzzes the format detection with both pattern readers and the transfer onto a real board view,
// as the Open command drives them: a new TCellDraw, sized 0 by 0 from outside, in BoardViews[1],
// then LoadPattern on a real pattern chunk file whose bytes are the input. Checked every time:
// - DetectPatternFormat gives the verdict of the detection rule written out plainly;
// - without a verdict the view is untouched: its 320 x 240 board, 0 by 0, no live cell;
// - with one, the board is the plain decoder's figures + 2 (no figure is ever negative), the
//   live cells are exactly the plain decoder's, all inside the board and inside the grid
//   (columns and rows 1 to 800), and the view is as large as the part of the board it holds.

#include "FuzzSupport.h"
#include "platform/Application.h"
#include "support/LineModel.h"
#include "support/PatternModel.h"

#include "app/Globals.h"
#include "app/window/TransferGrid.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "document/LoadPattern.h"

#include <QApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The view holds at most 32,767 pixels on a side; within that, a board too large for the view's
// memory budget is cut to a top-left part that still holds every grid cell and the margin.
constexpr int kCellSize = 7;
constexpr std::int64_t kSide = kLargestPaintedSide / kCellSize;

// A view's first changed cell gives it all the cells of the part it holds, and checking them
// here visits them all: boards of millions of cells (from large run counts) take most of a
// second each under the sanitizers. They are left to the unit tests and the bad-collection
// table, so that the fuzzer keeps its pace.
constexpr std::int64_t kMaxHeldCells = 250'000;

std::int64_t HeldCells(std::int64_t width, std::int64_t height)
{
    return std::min(width, kSide) * std::min(height, kSide);
}

void CheckViewSize(const TCellDraw& view)
{
    FUZZ_CHECK(view.CellSize() == kCellSize);
    FUZZ_CHECK(view.width() % kCellSize == 0 && view.height() % kCellSize == 0);
    const std::int64_t columns = view.width() / kCellSize;
    const std::int64_t rows = view.height() / kCellSize;
    const std::int64_t wantedColumns = std::min<std::int64_t>(view.BoardWidth(), kSide);
    const std::int64_t wantedRows = std::min<std::int64_t>(view.BoardHeight(), kSide);
    FUZZ_CHECK(columns <= wantedColumns && rows <= wantedRows);
    FUZZ_CHECK(columns >= std::min<std::int64_t>(view.BoardWidth(), kModelGridSize + 2));
    FUZZ_CHECK(rows >= std::min<std::int64_t>(view.BoardHeight(), kModelGridSize + 2));
    if (wantedColumns * wantedRows <= 1'000'000)   // far below any budget: the whole board
        FUZZ_CHECK(columns == wantedColumns && rows == wantedRows);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetQtEnvironment(TScreen::Offscreen);
    static QApplication app(*argc, *argv);
    AppDir = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::string path = FuzzFolder() + "/1.lif";
    WriteFuzzFile(path, bytes);

    const std::vector<std::string> lines = ModelLines(bytes);
    const TPatternFormat verdict = ModelVerdict(lines);
    FUZZ_CHECK(DetectPatternFormat(path) == verdict);

    const TModelPattern expected = verdict == TPatternFormat::Rle ? ModelRle(lines)
                           : verdict == TPatternFormat::Life105 ? ModelLife105(lines)
                                                                : TModelPattern{};
    FUZZ_CHECK(expected.Height >= 0 && expected.Width >= 0);
    if (HeldCells(expected.Width + 2, expected.Height + 2) > kMaxHeldCells)
        return -1;

    TCellDraw view;
    view.resize(0, 0);
    BoardViews = {nullptr, &view};
    LoadPattern(path, 1);
    if (Document.Chunk(1).HasBoard())
        TransferGrid(view, Document.Chunk(1).Pattern);
    BoardViews.clear();

    if (verdict == TPatternFormat::None) {
        FUZZ_CHECK(view.BoardWidth() == 320 && view.BoardHeight() == 240);
        FUZZ_CHECK(view.width() == 0 && view.height() == 0);
        FUZZ_CHECK(view.Cell(1, 1) == 0);
        return 0;
    }

    FUZZ_CHECK(view.BoardHeight() == std::min(expected.Height + 2, kModelMaxInteger));
    FUZZ_CHECK(view.BoardWidth() == std::min(expected.Width + 2, kModelMaxInteger));
    CheckViewSize(view);

    // Every live cell of the model is live on the board, and the board has no other: within the
    // grid's rows and columns plus the margin, and on the first rows and columns beyond them.
    TModelCells live = expected.Live;
    std::sort(live.begin(), live.end());
    live.erase(std::unique(live.begin(), live.end()), live.end());
    for (const auto& [x, y] : live) {
        FUZZ_CHECK(x < view.BoardWidth() && y < view.BoardHeight());
        FUZZ_CHECK(view.Cell(static_cast<int>(x), static_cast<int>(y)) == 1);
    }
    const int columns = static_cast<int>(std::min<std::int64_t>(view.BoardWidth(), kModelGridSize + 4));
    const int rows = static_cast<int>(std::min<std::int64_t>(view.BoardHeight(), kModelGridSize + 4));
    std::size_t shown = 0;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (view.Cell(x, y) != 0) {
                FUZZ_CHECK(x >= 1 && x <= kModelGridSize && y >= 1 && y <= kModelGridSize);
                ++shown;
            }
    FUZZ_CHECK(shown == live.size());
    return 0;
}
