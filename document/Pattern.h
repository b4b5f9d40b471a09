#pragma once
// A chunk's pattern as its reader decoded it: the verdict on its notation, the figures the board
// is sized by, its live cells whole, whatever the pattern's size, and the cells of any further
// states.

#include "document/PatternCells.h"
#include "life/StateCell.h"
#include "life/Universe.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class TTextReader;

// The verdict on a chunk's pattern chunk file: no file at all, a file the detection could not
// finish reading, or the detection's answer.
enum class TChunkFormat { Absent, Unreadable, None, Rle, Life105, Life106, Macrocell };

// How the split took a chunk's pattern lines: line by line as the line classifier judged them,
// or as one run below a header line it recognised (an RLE size line, "#Life 1.06", "[M2]"),
// whatever the classifier makes of the run's lines.
enum class TPatternRun : std::uint8_t { Classified, HeadedRle, Life106, Macrocell };

// Positions, counts and figures are non-negative 32-bit Integers. Sums that would pass
// 2147483647 stay there instead of overflowing: such a pattern is far larger than any board the
// view can show, so nothing visible depends on the exact figure.
constexpr std::int32_t kMaxInteger = std::numeric_limits<std::int32_t>::max();

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{a} + b, kMaxInteger));
}

// The last column and row any board has: a board is at most 2147483647 cells on a side, column
// and row 0 its margin. Cells a reader finds past them are on no board and are not kept.
constexpr std::int64_t kLastBoardCell = kMaxInteger - 1;

// The part of a run of `length` cells from column x of row y that lies on a board; nothing when
// none does.
std::optional<struct TCellRun> RunOnBoards(std::int64_t y, std::int64_t x, std::int64_t length);

// The height figure H and the width figure W a read gives: the board has H + 2 rows and W + 2
// columns.
struct TFigures {
    std::int32_t Height = 0;
    std::int32_t Width = 0;
};

// What one pattern's cells may take at most, in bytes, when the document leaves that much.
constexpr std::size_t kPatternMemoryLimit = std::size_t{1} << 30;

struct TPattern {
    // The height and width figures the board is sized by: H + 2 rows and W + 2 columns.
    TFigures Figures;
    // The cells of state 1 (every live cell of a two-state pattern) in board coordinates: column 0
    // and row 0 are the board's empty margin, and the pattern lies right of and below them.
    TPatternCells Live;
    // The cells of the states above 1, in the same coordinates, row by row from the top and each
    // row from the left; empty for a two-state pattern.
    std::vector<life::StateCell> States;
    // The rule the pattern's own text names (a macrocell file's "#R" line); nothing when its
    // notation leaves the rule to the lines above it.
    std::optional<std::string> RuleText;

    // Calls `visit(cell)` for every cell of state 1, row by row from the top, each row from the left.
    template <class Visit>
    void ForEachCell(Visit&& visit) const
    {
        Live.ForEachCell(visit);
    }
    // The cells of state 1 inside columns 0 to columns - 1 and rows 0 to rows - 1, in the same order.
    std::vector<life::Cell> CellsWithin(int columns, int rows) const;
    // Every cell of any state, as Golly counts a population.
    std::uint64_t Population() const { return Live.Count() + States.size(); }
    // The highest state of a cell; 1 for a two-state pattern, 0 for an empty one.
    int HighestState() const;
};

// What a reader fills as it decodes: cells of state 1 in reading order, and cells of higher
// states. It keeps to a memory limit and raises TPatternTooLarge past it.
class TPatternBuilder {
public:
    explicit TPatternBuilder(std::size_t memoryLimit) : FCells(memoryLimit), FMemoryLimit(memoryLimit) {}

    // Cells of state 1 in the order of TPatternCellsWriter::Add; what lies on no board is left out.
    void Add(std::int64_t y, std::int64_t x, std::int64_t length);
    // `count` cells of `state` (2 to 255) from column x of row y, after those added before; what
    // lies on no board is left out.
    void AddStates(std::int64_t x, std::int64_t y, std::int64_t count, std::uint8_t state);
    TPattern Finish(TFigures figures, std::optional<std::string> ruleText = std::nullopt);

private:
    TPatternCellsWriter FCells;
    std::vector<life::StateCell> FStates;
    std::size_t FMemoryLimit;
};

// The course of every read: nothing when the file is missing; otherwise open it, decode it with
// `decode` into a builder of `memoryLimit` bytes, and close the file, giving the pattern decoded.
// A failing open, read or close raises EInOutError; too large a pattern TPatternTooLarge.
using TDecode = TPattern (*)(TTextReader& file, std::size_t memoryLimit);
std::optional<TPattern> ReadPatternFile(const std::string& fileName, TDecode decode, std::size_t memoryLimit);
