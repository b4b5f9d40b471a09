#pragma once
// TPatternCells: the live cells of a decoded pattern, whatever its size, held so that a dense
// board and a huge sparse one both stay small. Only rows that hold a cell are kept, in order from
// the top; a row holds its cells as pieces in order from the left, each either a run of live
// cells (its two ends, however long) or a bitmap of 64-bit words over a stretch where short runs
// and single cells lie close together. A dense 800 x 800 board is about 100 KB, a glider a few
// dozen bytes, and a run of two billion cells no more than one of two.
//
// TPatternCellsWriter builds one from runs given in reading order; CellsOfRuns sorts runs given
// in any order first. Both keep to a memory limit and raise TPatternTooLarge past it.

#include "life/Universe.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A pattern whose cells would take more memory than a read may use.
class TPatternTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `length` live cells from column X of row Y.
struct TCellRun {
    std::int32_t Y = 0;
    std::int32_t X = 0;
    std::uint32_t Length = 0;

    bool operator==(const TCellRun&) const = default;
};

class TPatternCells {
public:
    // The number of live cells.
    std::uint64_t Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    // The smallest rectangle that holds every live cell; empty when there is none.
    life::Rect Bounds() const;
    // What the cells take, in bytes.
    std::size_t MemoryUsed() const;

    // Calls `visit(run)` for every maximal stretch of live cells of every piece, row by row from the
    // top, each row from the left.
    template <class Visit>
    void ForEachRun(Visit&& visit) const;
    // Calls `visit(cell)` for every live cell in the same order.
    template <class Visit>
    void ForEachCell(Visit&& visit) const;
    // The same for the live cells inside `area` alone; rows and pieces outside it cost nothing.
    template <class Visit>
    void ForEachCellIn(const life::Rect& area, Visit&& visit) const;

    // Moves every cell by dx columns and dy rows; every cell must stay within 32-bit columns
    // and rows.
    void Move(std::int64_t dx, std::int64_t dy);

    bool operator==(const TPatternCells&) const = default;

private:
    friend class TPatternCellsWriter;

    // All cells from Left to Left + Length - 1, when Words is kRun; else bit i of the words from
    // FWords[Words] on is the cell in column Left + i.
    static constexpr std::uint32_t kRun = UINT32_MAX;
    struct TPiece {
        std::int32_t Left = 0;
        std::uint32_t Length = 0;
        std::uint32_t Words = kRun;
        bool operator==(const TPiece&) const = default;
    };
    // The pieces of row Y are FPieces[FirstPiece] up to the next row's first piece.
    struct TRow {
        std::int32_t Y = 0;
        std::uint32_t FirstPiece = 0;
        bool operator==(const TRow&) const = default;
    };

    std::size_t PiecesEnd(std::size_t row) const
    {
        return row + 1 < FRows.size() ? FRows[row + 1].FirstPiece : FPieces.size();
    }
    // Calls visit(run) for the runs of one piece that lie within columns first to last.
    template <class Visit>
    void PieceRuns(std::int32_t y, const TPiece& piece, std::int64_t first, std::int64_t last, Visit&& visit) const;

    std::vector<TRow> FRows;
    std::vector<TPiece> FPieces;
    std::vector<std::uint64_t> FWords;
    std::uint64_t FCount = 0;
};

class TPatternCellsWriter {
public:
    // `memoryLimit`: the most the cells may take, in bytes.
    explicit TPatternCellsWriter(std::size_t memoryLimit);

    // Adds a run of live cells. Rows come in order from the top; within a row, runs come in order
    // from the left and never reach back before the end of the one before (they may touch it).
    // A run of no cells adds nothing.
    void Add(const TCellRun& run);
    // The cells added.
    TPatternCells Finish();

private:
    void EndPiece();
    void CheckMemory();

    TPatternCells FCells;
    std::size_t FMemoryLimit;
    bool FInRow = false;
    std::int64_t FRowEnd = 0;    // one past the last column added to the current row
    bool FInBitmap = false;      // the last piece of the row is a bitmap that may still grow
};

// The cells of runs given in any order; runs that overlap or repeat count once.
TPatternCells CellsOfRuns(std::vector<TCellRun> runs, std::size_t memoryLimit);

template <class Visit>
void TPatternCells::PieceRuns(std::int32_t y, const TPiece& piece, std::int64_t first, std::int64_t last,
                              Visit&& visit) const
{
    const std::int64_t left = std::max<std::int64_t>(piece.Left, first);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{piece.Left} + piece.Length - 1, last);
    if (left > right)
        return;
    if (piece.Words == kRun) {
        visit(TCellRun{y, static_cast<std::int32_t>(left), static_cast<std::uint32_t>(right - left + 1)});
        return;
    }
    // Runs of set bits, found a word at a time.
    const std::uint64_t* words = FWords.data() + piece.Words;
    std::int64_t i = left - piece.Left;
    const std::int64_t end = right - piece.Left + 1;
    while (i < end) {
        std::uint64_t word = words[i >> 6] >> (i & 63);
        if (word == 0) {
            i = (i | 63) + 1;
            continue;
        }
        i += std::countr_zero(word);
        if (i >= end)
            break;
        // The set bits from j on in j's word, as far as the word goes: the bits shifted in from
        // above are clear, so a run that reaches the word's top goes on in the next word.
        std::int64_t j = i;
        for (;;) {
            const int shift = static_cast<int>(j & 63);
            const int ones = std::countr_one(words[j >> 6] >> shift);
            j += ones;
            if (j >= end || ones < 64 - shift)
                break;
        }
        j = std::min(j, end);
        visit(TCellRun{y, static_cast<std::int32_t>(piece.Left + i), static_cast<std::uint32_t>(j - i)});
        i = j;
    }
}

template <class Visit>
void TPatternCells::ForEachRun(Visit&& visit) const
{
    for (std::size_t row = 0; row < FRows.size(); ++row)
        for (std::size_t p = FRows[row].FirstPiece; p < PiecesEnd(row); ++p)
            PieceRuns(FRows[row].Y, FPieces[p], INT32_MIN, INT32_MAX, visit);
}

template <class Visit>
void TPatternCells::ForEachCell(Visit&& visit) const
{
    ForEachRun([&](const TCellRun& run) {
        for (std::int64_t x = run.X; x < std::int64_t{run.X} + run.Length; ++x)
            visit(life::Cell{static_cast<std::int32_t>(x), run.Y});
    });
}

template <class Visit>
void TPatternCells::ForEachCellIn(const life::Rect& area, Visit&& visit) const
{
    if (area.Width <= 0 || area.Height <= 0)
        return;
    const std::int64_t first = area.Left;
    const std::int64_t last = first + area.Width - 1;
    const std::int64_t bottom = std::int64_t{area.Top} + area.Height - 1;
    auto row = std::partition_point(FRows.begin(), FRows.end(), [&](const TRow& r) { return r.Y < area.Top; });
    for (; row != FRows.end() && row->Y <= bottom; ++row) {
        const std::size_t index = static_cast<std::size_t>(row - FRows.begin());
        const auto begin = FPieces.begin() + row->FirstPiece;
        const auto end = FPieces.begin() + static_cast<std::ptrdiff_t>(PiecesEnd(index));
        auto piece = std::partition_point(
            begin, end, [&](const TPiece& p) { return std::int64_t{p.Left} + p.Length - 1 < first; });
        for (; piece != end && piece->Left <= last; ++piece)
            PieceRuns(row->Y, *piece, first, last, [&](const TCellRun& run) {
                for (std::int64_t x = run.X; x < std::int64_t{run.X} + run.Length; ++x)
                    visit(life::Cell{static_cast<std::int32_t>(x), run.Y});
            });
    }
}
