// The current generation seen from afar: the plane in blocks of cells, each set where any cell
// of it lives, and a hash of the whole generation that tells a repeated generation from a new one.

#include "life/Universe.h"

#include "life/TileIndex.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace life {

namespace {

// Bits where position % spacing < width: groups of `width` bits every `spacing` bits.
constexpr std::uint64_t GroupMask(int width, int spacing)
{
    std::uint64_t mask = 0;
    for (int position = 0; position < 64; ++position)
        if (position % spacing < width)
            mask |= std::uint64_t{1} << position;
    return mask;
}

// Reduces a tile row of 64 cells to 64 >> shift bits, one per block of 2^shift cells, set where
// any cell of the block lives: every block ORed into its lowest bit, then those bits gathered
// side by side in pairs, fours, eights... by shifts.
class TBlockGather {
public:
    explicit TBlockGather(int shift) : FSize(1 << shift)
    {
        FFirst = GroupMask(1, FSize);
        int steps = 0;
        for (int width = 1, spacing = FSize; spacing < 64; width <<= 1, spacing <<= 1)
            FSteps[steps++] = {spacing - width, GroupMask(2 * width, 2 * spacing)};
        FStepCount = steps;
    }

    std::uint64_t operator()(std::uint64_t cells) const
    {
        for (int fold = 1; fold < FSize; fold <<= 1)
            cells |= cells >> fold;
        cells &= FFirst;
        for (int i = 0; i < FStepCount; ++i)
            cells = (cells | (cells >> FSteps[i].Shift)) & FSteps[i].Mask;
        return cells;
    }

private:
    struct TStep {
        int Shift;
        std::uint64_t Mask;
    };
    int FSize;
    std::uint64_t FFirst = 0;
    std::array<TStep, 6> FSteps{};
    int FStepCount = 0;
};

// The tiles lie scattered in memory, where no processor guesses the next one: each is asked for
// this many tiles ahead of its reading, so that reading a large pattern waits for memory once
// for several tiles instead of once for each.
constexpr std::size_t kAhead = 8;

// ORs `count` bits (count <= 64) into the row at bit `offset`, leaving out those outside the row's
// `width` bits.
void OrBits(std::uint64_t* row, std::size_t words, std::int64_t width, std::int64_t offset, std::uint64_t bits, int count)
{
    if (offset < 0) {
        if (offset <= -count)
            return;
        bits >>= -offset;
        count += static_cast<int>(offset);
        offset = 0;
    }
    if (offset >= width || bits == 0)
        return;
    if (offset + count > width)
        bits &= (std::uint64_t{1} << (width - offset)) - 1;
    const auto word = static_cast<std::size_t>(offset >> 6);
    const int shift = static_cast<int>(offset & 63);
    row[word] |= bits << shift;
    if (shift && shift + count > 64 && word + 1 < words)
        row[word + 1] |= bits >> (64 - shift);
}

std::uint64_t Mix(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

}  // namespace

void Universe::ReadBlocks(const Rect& area, int shift, CellRows& rows) const
{
    rows.Area = area;
    rows.WordsPerRow = static_cast<std::size_t>((std::max<std::int64_t>(area.Width, 0) + 63) / 64);
    rows.Bits.assign(rows.WordsPerRow * static_cast<std::size_t>(std::max<std::int64_t>(area.Height, 0)), 0);
    if (rows.Bits.empty() || shift < 1)
        return;
    const auto inRows = [&](std::int64_t block) { return block >= area.Top && block < area.Top + area.Height; };
    const auto row = [&](std::int64_t block) {
        return rows.Bits.data() + static_cast<std::size_t>(block - area.Top) * rows.WordsPerRow;
    };

    // A tile of 64 x 64 cells lies in one block of 64 cells or more; a smaller block size makes
    // a tile n x n blocks, each row of them the OR of 2^shift cell rows, gathered.
    const TBlockGather gather(std::min(shift, TileShift - 1));
    const int size = 1 << shift;
    const int n = shift >= TileShift ? 1 : TileSize >> shift;
    const std::vector<Tile*>& all = tiles_->All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + kAhead < all.size()) {
            const Tile* ahead = all[i + kAhead];
            __builtin_prefetch(&ahead->Summary[parity_]);
            for (int line = 0; line < TileSize; line += 8)
                __builtin_prefetch(&ahead->Rows[parity_][line]);
        }
        const Tile* tile = all[i];
        if (!tile->Summary[parity_].Live)
            continue;
        const std::int64_t bx = TileIndex::SignedOrigin(tile->X) >> shift;
        const std::int64_t by = TileIndex::SignedOrigin(tile->Y) >> shift;
        if (bx + n <= area.Left || bx >= area.Left + area.Width || by + n <= area.Top || by >= area.Top + area.Height)
            continue;
        if (shift >= TileShift) {
            OrBits(row(by), rows.WordsPerRow, area.Width, bx - area.Left, 1, 1);
            continue;
        }
        const std::uint64_t* cells = tile->Rows[parity_];
        for (int j = 0; j < n; ++j) {
            if (!inRows(by + j))
                continue;
            std::uint64_t any = 0;
            for (int r = 0; r < size; ++r)
                any |= cells[j * size + r];
            if (any)
                OrBits(row(by + j), rows.WordsPerRow, area.Width, bx - area.Left, gather(any), n);
        }
    }
}

std::uint64_t Universe::Hash() const
{
    // Each tile's cells hashed with its place, and the tiles summed, so that the order in which
    // the universe keeps them does not count.
    std::uint64_t sum = 0;
    for (const Tile* tile : tiles_->All()) {
        if (!tile->Summary[parity_].Live)
            continue;
        std::uint64_t hash = Mix((std::uint64_t{tile->X} << 32) | tile->Y);
        std::uint64_t any = 0;
        for (const std::uint64_t cells : tile->Rows[parity_]) {
            hash = (hash ^ cells) * 0x9e3779b97f4a7c15ULL;
            hash ^= hash >> 32;
            any |= cells;
        }
        if (any)
            sum += Mix(hash);
    }
    return sum;
}

}  // namespace life
