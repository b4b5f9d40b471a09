#include "document/PatternCells.h"

#include <string>

namespace {

// A run at least this long is held as its two ends; shorter ones go into bitmaps, where a cell
// costs a bit.
constexpr std::uint32_t kLongRun = 128;
// A bitmap grows over a stretch of dead cells narrower than this; a wider one starts a new piece,
// so that a bitmap never holds more than two words without a live cell.
constexpr std::int64_t kWidestGap = 128;

// Sets the bits first to last - 1 of the words.
void SetBits(std::uint64_t* words, std::int64_t first, std::int64_t last)
{
    while (first < last) {
        const int shift = static_cast<int>(first & 63);
        const std::int64_t inWord = std::min<std::int64_t>(64 - shift, last - first);
        const std::uint64_t mask = inWord == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << inWord) - 1) << shift;
        words[first >> 6] |= mask;
        first += inWord;
    }
}

} // namespace

life::Rect TPatternCells::Bounds() const
{
    if (FRows.empty())
        return {};
    std::int64_t left = INT64_MAX;
    std::int64_t right = INT64_MIN;
    // Every piece begins and ends with a live cell.
    for (std::size_t row = 0; row < FRows.size(); ++row) {
        const TPiece& first = FPieces[FRows[row].FirstPiece];
        const TPiece& last = FPieces[PiecesEnd(row) - 1];
        left = std::min<std::int64_t>(left, first.Left);
        right = std::max<std::int64_t>(right, std::int64_t{last.Left} + last.Length - 1);
    }
    return {static_cast<std::int32_t>(left), FRows.front().Y, right - left + 1,
            std::int64_t{FRows.back().Y} - FRows.front().Y + 1};
}

void TPatternCells::Move(std::int64_t dx, std::int64_t dy)
{
    for (TRow& row : FRows)
        row.Y = static_cast<std::int32_t>(row.Y + dy);
    for (TPiece& piece : FPieces)
        piece.Left = static_cast<std::int32_t>(piece.Left + dx);
}

std::size_t TPatternCells::MemoryUsed() const
{
    return FRows.capacity() * sizeof(TRow) + FPieces.capacity() * sizeof(TPiece)
        + FWords.capacity() * sizeof(std::uint64_t);
}

TPatternCellsWriter::TPatternCellsWriter(std::size_t memoryLimit) : FMemoryLimit(memoryLimit) {}

void TPatternCellsWriter::EndPiece()
{
    FInBitmap = false;
}

void TPatternCellsWriter::CheckMemory()
{
    const std::size_t used = FCells.FRows.size() * sizeof(TPatternCells::TRow)
        + FCells.FPieces.size() * sizeof(TPatternCells::TPiece) + FCells.FWords.size() * sizeof(std::uint64_t);
    if (used > FMemoryLimit)
        throw TPatternTooLarge("The pattern is too large to hold: its cells need more than "
                               + std::to_string(FMemoryLimit >> 20) + " MiB.");
}

void TPatternCellsWriter::Add(const TCellRun& run)
{
    if (run.Length == 0)
        return;
    TPatternCells& cells = FCells;
    if (!FInRow || cells.FRows.back().Y != run.Y) {
        EndPiece();
        cells.FRows.push_back({run.Y, static_cast<std::uint32_t>(cells.FPieces.size())});
        FInRow = true;
    }
    cells.FCount += run.Length;
    const std::int64_t end = std::int64_t{run.X} + run.Length;
    if (run.Length >= kLongRun) {
        EndPiece();
        TPatternCells::TPiece* last =
            cells.FPieces.size() > cells.FRows.back().FirstPiece ? &cells.FPieces.back() : nullptr;
        if (last && last->Words == TPatternCells::kRun && std::int64_t{last->Left} + last->Length == run.X)
            last->Length += run.Length;
        else
            cells.FPieces.push_back({run.X, run.Length, TPatternCells::kRun});
    } else if (FInBitmap && run.X - FRowEnd < kWidestGap) {
        TPatternCells::TPiece& piece = cells.FPieces.back();
        piece.Length = static_cast<std::uint32_t>(end - piece.Left);
        cells.FWords.resize(piece.Words + (std::size_t{piece.Length} + 63) / 64, 0);
        SetBits(cells.FWords.data() + piece.Words, run.X - piece.Left, end - piece.Left);
    } else {
        cells.FPieces.push_back({run.X, run.Length, static_cast<std::uint32_t>(cells.FWords.size())});
        cells.FWords.resize(cells.FWords.size() + (std::size_t{run.Length} + 63) / 64, 0);
        SetBits(cells.FWords.data() + cells.FPieces.back().Words, 0, run.Length);
        FInBitmap = true;
    }
    FRowEnd = end;
    CheckMemory();
}

TPatternCells TPatternCellsWriter::Finish()
{
    FCells.FRows.shrink_to_fit();
    FCells.FPieces.shrink_to_fit();
    FCells.FWords.shrink_to_fit();
    FInRow = false;
    FInBitmap = false;
    return std::move(FCells);
}

TPatternCells CellsOfRuns(std::vector<TCellRun> runs, std::size_t memoryLimit)
{
    // Runs mostly come in reading order already, which costs one pass to see.
    const auto before = [](const TCellRun& a, const TCellRun& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; };
    if (!std::is_sorted(runs.begin(), runs.end(), before))
        std::sort(runs.begin(), runs.end(), before);
    TPatternCellsWriter writer(memoryLimit);
    // Runs of a row that overlap or touch are joined before they are added.
    std::size_t i = 0;
    while (i < runs.size()) {
        const std::int32_t y = runs[i].Y;
        const std::int64_t x = runs[i].X;
        std::int64_t end = x + runs[i].Length;
        for (++i; i < runs.size() && runs[i].Y == y && runs[i].X <= end; ++i)
            end = std::max<std::int64_t>(end, std::int64_t{runs[i].X} + runs[i].Length);
        writer.Add({y, static_cast<std::int32_t>(x), static_cast<std::uint32_t>(end - x)});
    }
    return writer.Finish();
}
