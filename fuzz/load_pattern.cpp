// Fuzzes the format detection with both pattern readers and the transfer onto a real board view,
// as the Open command drives them: a new TCellDraw, sized 0 by 0 from outside, in BoardViews[1],
// then LoadPattern on a real pattern chunk file whose bytes are the input. Checked every time:
// - DetectPatternFormat gives the verdict of the detection rule written out plainly;
// - without a verdict the view is untouched: its 320 x 240 board, 0 by 0, no live cell;
// - with one, the board is the plain decoder's figures + 2 (no figure is ever negative), the
//   live cells are exactly the plain decoder's, all inside the board and inside the grid
//   (columns and rows 1 to 800), and the view is as large as the part of the board it holds.

#include "FuzzSupport.h"

#include "app/Globals.h"
#include "app/PatternReaders.h"
#include "components/CellDraw.h"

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

constexpr std::int64_t kGridSize = 800;
constexpr std::int64_t kMaxInteger = std::numeric_limits<std::int32_t>::max();

using Cells = std::vector<std::pair<std::int64_t, std::int64_t>>;   // live (column, row)

struct Decoded {
    std::int64_t height = 0;
    std::int64_t width = 0;
    Cells live;
};

void StoreLive(Cells& live, std::int64_t x, std::int64_t y)
{
    if (x >= 1 && x <= kGridSize && y >= 1 && y <= kGridSize)
        live.emplace_back(x, y);
}

std::vector<std::string_view> Lines(const std::string& bytes)
{
    std::vector<std::string_view> lines;
    std::size_t i = 0;
    while (true) {
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) <= 32)
            ++i;
        if (i == bytes.size())
            return lines;
        const std::size_t start = i;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        lines.push_back(std::string_view(bytes).substr(start, i - start));
    }
}

TPatternFormat ModelVerdict(const std::vector<std::string_view>& lines)
{
    auto seen = [&](std::string_view what) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](std::string_view line) { return line.find(what) != line.npos; });
    };
    if (seen("$") && seen("b") && seen("!") && seen("o"))
        return TPatternFormat::Rle;
    for (const char mark : {'*', 'o', '0', 'O'})
        if (seen(std::string{'.', mark}) && seen(std::string{mark, '.'}))
            return TPatternFormat::Life105;
    return TPatternFormat::None;
}

// RLE as plainly as possible, in 64-bit arithmetic; a count too large for an Integer is taken as
// the largest one, and figures past it stop there.
Decoded ModelRle(const std::vector<std::string_view>& lines)
{
    Decoded result;
    std::int64_t x = 1;
    std::int64_t y = 1;
    std::int64_t count = 0;
    bool end = false;
    for (const std::string_view line : lines) {
        if (end || line.starts_with("#C") || line.find("x =") != line.npos || line.find("y =") != line.npos)
            continue;
        for (const char c : line) {
            if (c == '!') {
                end = true;
                break;
            }
            if (c >= '0' && c <= '9') {
                count = std::min(count * 10 + (c - '0'), kMaxInteger);
                continue;
            }
            const std::int64_t n = count == 0 ? 1 : count;
            count = 0;
            if (c == 'o')
                for (std::int64_t i = 0; i < n && x + i <= kGridSize; ++i)
                    StoreLive(result.live, x + i, y);
            if (c == 'o' || c == 'b')
                x += n;
            if (c == '$') {
                y += n;
                result.width = std::max(result.width, x + n);
                result.height = y;
                x = 1;
            }
        }
    }
    result.width = std::min(std::max(result.width, x + 1), kMaxInteger);
    result.height = std::min(result.height, kMaxInteger);
    return result;
}

Decoded ModelLife105(const std::vector<std::string_view>& lines)
{
    auto live = [](char c) { return c == '*' || c == 'O' || c == 'o' || c == '0'; };
    Decoded result;
    std::int64_t r = 1;
    for (const std::string_view s : lines) {
        if (s.find('#') != s.npos || s.find('!') != s.npos)
            continue;
        const std::int64_t length = static_cast<std::int64_t>(s.size());
        std::int64_t p = 0;
        while (p < length) {
            ++p;
            if (s[p - 1] == '$')
                p += 10;
            if (p <= length && live(s[p - 1]))
                StoreLive(result.live, p, r);
        }
        ++r;
        result.width = std::max(result.width, length);
    }
    result.height = r;
    return result;
}

// The view holds at most 32,767 pixels on a side; within that, a board too large for the view's
// memory budget is cut to a top-left part that still holds every grid cell and the margin.
constexpr int kCellSize = 7;
constexpr std::int64_t kSide = 32767 / kCellSize;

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
    FUZZ_CHECK(columns >= std::min<std::int64_t>(view.BoardWidth(), kGridSize + 2));
    FUZZ_CHECK(rows >= std::min<std::int64_t>(view.BoardHeight(), kGridSize + 2));
    if (wantedColumns * wantedRows <= 1'000'000)   // far below any budget: the whole board
        FUZZ_CHECK(columns == wantedColumns && rows == wantedRows);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    AppDir = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::string path = FuzzFolder() + "/1.lif";
    WriteFuzzFile(path, bytes);

    const std::vector<std::string_view> lines = Lines(bytes);
    const TPatternFormat verdict = ModelVerdict(lines);
    FUZZ_CHECK(DetectPatternFormat(path) == verdict);

    const Decoded expected = verdict == TPatternFormat::Rle ? ModelRle(lines)
                           : verdict == TPatternFormat::Life105 ? ModelLife105(lines)
                                                                : Decoded{};
    FUZZ_CHECK(expected.height >= 0 && expected.width >= 0);
    if (HeldCells(expected.width + 2, expected.height + 2) > kMaxHeldCells)
        return -1;

    TCellDraw view;
    view.resize(0, 0);
    BoardViews = {nullptr, &view};
    LoadPattern(nullptr, path, 1);
    BoardViews.clear();

    if (verdict == TPatternFormat::None) {
        FUZZ_CHECK(view.BoardWidth() == 320 && view.BoardHeight() == 240);
        FUZZ_CHECK(view.width() == 0 && view.height() == 0);
        FUZZ_CHECK(view.Cell(1, 1) == 0);
        return 0;
    }

    FUZZ_CHECK(view.BoardHeight() == std::min(expected.height + 2, kMaxInteger));
    FUZZ_CHECK(view.BoardWidth() == std::min(expected.width + 2, kMaxInteger));
    CheckViewSize(view);

    // Every live cell of the model is live on the board, and the board has no other: within the
    // grid's rows and columns plus the margin, and on the first rows and columns beyond them.
    Cells live = expected.live;
    std::sort(live.begin(), live.end());
    live.erase(std::unique(live.begin(), live.end()), live.end());
    for (const auto& [x, y] : live) {
        FUZZ_CHECK(x < view.BoardWidth() && y < view.BoardHeight());
        FUZZ_CHECK(view.Cell(static_cast<int>(x), static_cast<int>(y)) == 1);
    }
    const int columns = static_cast<int>(std::min<std::int64_t>(view.BoardWidth(), kGridSize + 4));
    const int rows = static_cast<int>(std::min<std::int64_t>(view.BoardHeight(), kGridSize + 4));
    std::size_t shown = 0;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (view.Cell(x, y) != 0) {
                FUZZ_CHECK(x >= 1 && x <= kGridSize && y >= 1 && y <= kGridSize);
                ++shown;
            }
    FUZZ_CHECK(shown == live.size());
    return 0;
}
