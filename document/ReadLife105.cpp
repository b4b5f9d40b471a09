// ReadLife105: Life 1.05 text, a picture of the pattern with one line per row and one character
// per cell, in blocks that each "#P x y" line places: the block's first line is row y and its
// first character column x. Lines before the first block-position line form a block at 0 0, so a
// pattern without one has its lines one under the other, each from the first column. Header,
// description and rule lines are skipped uninterpreted. The pattern fuzzer holds this decoder
// against the plain one in tests/support/PatternModel.cpp.

#include "document/ReadLife105.h"

#include "document/RunLines.h"

#include "platform/TextFile.h"

#include <array>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace {

// 1 for the live marks "*", "O", "o" and "0", else 0; a table, since a picture's marks follow no
// pattern a branch could predict.
constexpr std::array<std::int32_t, 256> kLiveMark = [] {
    std::array<std::int32_t, 256> table{};
    for (const char c : {'*', 'O', 'o', '0'})
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

std::int32_t LiveMark(char c)
{
    return kLiveMark[static_cast<unsigned char>(c)];
}

// Every line that holds "#" or "!" is a header, description, rule or block-position line.
bool IsSkippedLine(std::string_view line)
{
    return line.find('#') != std::string_view::npos || line.find('!') != std::string_view::npos;
}

// A run of live cells as decoded, before the blocks are moved onto the board.
struct TPlacedRun {
    std::int64_t Y;
    std::int64_t X;
    std::int64_t Length;
};

// Decodes one picture line whose first character stands in column `left` of row `row`, giving
// each stretch of live cells to `emit`: a live mark is a live cell in its column. A "$" stands
// for ten dead cells from its own column on and hides the nine characters after it; the tenth
// counts only when it is a live mark. Any other character is a dead cell that takes its column.
template <class Emit>
void DecodeLine(std::string_view line, std::int64_t left, std::int64_t row, Emit&& emit)
{
    const std::size_t length = line.size();
    std::size_t p = 0;       // 1-based position in the line
    std::size_t first = 0;   // where the stretch of live cells in progress began; 0 for none
    std::size_t last = 0;
    while (p < length) {
        ++p;
        if (line[p - 1] == '$')
            p += 10;
        if (p <= length && LiveMark(line[p - 1]) != 0) {
            if (first == 0 || p != last + 1) {
                if (first != 0)
                    emit(TPlacedRun{row, left + static_cast<std::int64_t>(first) - 1, static_cast<std::int64_t>(last - first + 1)});
                first = p;
            }
            last = p;
        }
    }
    if (first != 0)
        emit(TPlacedRun{row, left + static_cast<std::int64_t>(first) - 1, static_cast<std::int64_t>(last - first + 1)});
}

// The runs of the blocks, as they come. While they come in reading order, as a pattern without
// blocks or with blocks from the top down always does, they go straight into the cells, which are
// moved onto the board at the end; a run out of that order gathers them all to be sorted.
class TBlockRuns {
public:
    explicit TBlockRuns(std::size_t memoryLimit) : FWriter(memoryLimit), FMemoryLimit(memoryLimit) {}

    void Add(const TPlacedRun& run)
    {
        const bool fits = run.Y >= INT32_MIN && run.Y <= INT32_MAX && run.X >= INT32_MIN && run.X + run.Length - 1 <= INT32_MAX;
        if (FOrdered && fits && (run.Y > FLastRow || (run.Y == FLastRow && run.X >= FLastEnd))) {
            FWriter.Add({static_cast<std::int32_t>(run.Y), static_cast<std::int32_t>(run.X), static_cast<std::uint32_t>(run.Length)});
            FLastRow = run.Y;
            FLastEnd = run.X + run.Length;
            return;
        }
        if (FOrdered) {
            FOrdered = false;
            FWriter.Finish().ForEachRun([&](const TCellRun& r) { Gather({r.Y, r.X, r.Length}); });
        }
        Gather(run);
    }

    // The cells moved so that column `left` and row `top` become column and row 1, cells past
    // the last column or row of a board left out.
    TPatternCells Finish(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        if (FOrdered && right - left < kLastBoardCell && bottom - top < kLastBoardCell) {
            TPatternCells cells = FWriter.Finish();
            cells.Move(1 - left, 1 - top);
            return cells;
        }
        if (FOrdered) {
            FOrdered = false;
            FWriter.Finish().ForEachRun([&](const TCellRun& r) { Gather({r.Y, r.X, r.Length}); });
        }
        std::vector<TCellRun> placed;
        placed.reserve(FRuns.size());
        for (const TPlacedRun& run : FRuns)
            if (const std::optional<TCellRun> onBoards = RunOnBoards(run.Y - top + 1, run.X - left + 1, run.Length))
                placed.push_back(*onBoards);
        std::vector<TPlacedRun>().swap(FRuns);
        return CellsOfRuns(std::move(placed), FMemoryLimit);
    }

private:
    void Gather(const TPlacedRun& run)
    {
        if ((FRuns.size() + 1) * sizeof(TPlacedRun) > FMemoryLimit)
            throw TPatternTooLarge("The pattern is too large to hold: its cells need more than "
                                   + std::to_string(FMemoryLimit >> 20) + " MiB.");
        FRuns.push_back(run);
    }

    TPatternCellsWriter FWriter;
    std::size_t FMemoryLimit;
    bool FOrdered = true;
    std::int64_t FLastRow = INT64_MIN;
    std::int64_t FLastEnd = INT64_MIN;
    std::vector<TPlacedRun> FRuns;
};

} // namespace

// The height figure is 1 plus the number of rows from the topmost decoded line to the lowest;
// the width is the farthest reach of a decoded line from the leftmost line start, its full
// length counted: hidden characters and trailing blanks included. Without block positions these
// are 1 plus the number of decoded lines and the length of the longest.
TPattern DecodeLife105(TTextReader& file, std::size_t memoryLimit)
{
    TBlockRuns runs(memoryLimit);
    TOffset block;
    std::int64_t row = 0;   // the row of the next decoded line
    std::int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
    std::string_view line;
    while (file.NextLine(line)) {
        if (IsSkippedLine(line)) {
            if (const std::optional<TOffset> position = BlockPositionOf(line)) {
                block = *position;
                row = block.Y;
            }
            continue;
        }
        DecodeLine(line, block.X, row, [&](const TPlacedRun& run) { runs.Add(run); });
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, block.X);
        right = std::max(right, block.X + static_cast<std::int64_t>(line.size()));
        ++row;
    }
    TPattern pattern;
    if (top > bottom) {
        pattern.Figures = {1, 0};
        return pattern;
    }
    // The topmost line goes into row 1 and the leftmost line start into column 1.
    pattern.Figures = {static_cast<std::int32_t>(std::min<std::int64_t>(bottom - top + 2, kMaxInteger)),
                       static_cast<std::int32_t>(std::min<std::int64_t>(right - left, kMaxInteger))};
    pattern.Live = runs.Finish(left, top, right, bottom);
    return pattern;
}

std::optional<TPattern> ReadLife105(const std::string& fileName, std::size_t memoryLimit)
{
    return ReadPatternFile(fileName, DecodeLife105, memoryLimit);
}
