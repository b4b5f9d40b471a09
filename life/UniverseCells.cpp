// What the universe's current generation holds, as callers read it: the population, the
// bounding box, the cells of a rectangle and every live cell in order.

#include "life/Universe.h"

#include "life/TileIndex.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace life {

std::uint64_t Universe::Population() const
{
    std::uint64_t population = 0;
    for (const Tile* tile : tiles_->All()) {
        if (!tile->Summary[parity_].Live)
            continue;
        std::uint32_t count = tile->Population[parity_].load(std::memory_order_relaxed);
        if (count == Tile::Uncounted) {
            count = 0;
            for (const std::uint64_t row : tile->Rows[parity_])
                count += static_cast<std::uint32_t>(__builtin_popcountll(row));
            tile->Population[parity_].store(count, std::memory_order_relaxed);
        }
        population += count;
    }
    return population;
}

bool Universe::Empty() const
{
    return std::none_of(tiles_->All().begin(), tiles_->All().end(),
                        [this](const Tile* tile) { return tile->Summary[parity_].Live; });
}

Rect Universe::BoundingBox() const
{
    std::int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
    for (const Tile* tile : tiles_->All()) {
        if (!tile->Summary[parity_].Live)
            continue;
        const std::uint64_t* rows = tile->Rows[parity_];
        std::uint64_t columns = 0;
        int first = -1, last = -1;
        for (int y = 0; y < TileSize; ++y) {
            if (rows[y]) {
                columns |= rows[y];
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        const std::int64_t x0 = TileIndex::SignedOrigin(tile->X);
        const std::int64_t y0 = TileIndex::SignedOrigin(tile->Y);
        left = std::min(left, x0 + __builtin_ctzll(columns));
        right = std::max(right, x0 + 63 - __builtin_clzll(columns));
        top = std::min(top, y0 + first);
        bottom = std::max(bottom, y0 + last);
    }
    if (left > right)
        return Rect{};
    return Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), right - left + 1, bottom - top + 1};
}

void Universe::ReadRect(const Rect& area, CellRows& rows) const
{
    rows.Area = area;
    rows.WordsPerRow = static_cast<std::size_t>((std::max<std::int64_t>(area.Width, 0) + 63) / 64);
    rows.Bits.assign(rows.WordsPerRow * static_cast<std::size_t>(std::max<std::int64_t>(area.Height, 0)), 0);
    if (rows.Bits.empty())
        return;
    // The rectangle cut along tile borders: for each piece, the tile's rows shifted into place.
    for (std::int64_t dy = 0; dy < area.Height;) {
        const auto row = static_cast<std::uint32_t>(area.Top + dy);
        const int tileRow = static_cast<int>(row & (TileSize - 1));
        const std::int64_t height = std::min<std::int64_t>(TileSize - tileRow, area.Height - dy);
        for (std::int64_t dx = 0; dx < area.Width;) {
            const auto column = static_cast<std::uint32_t>(area.Left + dx);
            const int tileColumn = static_cast<int>(column & (TileSize - 1));
            const std::int64_t width = std::min<std::int64_t>(TileSize - tileColumn, area.Width - dx);
            const Tile* tile = tiles_->Find(column >> TileShift, row >> TileShift);
            if (tile && tile->Summary[parity_].Live) {
                const std::uint64_t mask = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
                const std::size_t word = static_cast<std::size_t>(dx >> 6);
                const int shift = static_cast<int>(dx & 63);
                for (std::int64_t r = 0; r < height; ++r) {
                    const std::uint64_t piece = (tile->Rows[parity_][tileRow + r] >> tileColumn) & mask;
                    if (!piece)
                        continue;
                    std::uint64_t* out = &rows.Bits[static_cast<std::size_t>(dy + r) * rows.WordsPerRow + word];
                    out[0] |= piece << shift;
                    if (shift && word + 1 < rows.WordsPerRow)
                        out[1] |= piece >> (64 - shift);
                }
            }
            dx += width;
        }
        dy += height;
    }
}

std::vector<Cell> Universe::LiveCells() const
{
    std::vector<const Tile*> live;
    for (const Tile* tile : tiles_->All())
        if (tile->Summary[parity_].Live)
            live.push_back(tile);
    std::sort(live.begin(), live.end(), [](const Tile* a, const Tile* b) {
        return std::pair(TileIndex::SignedOrigin(a->Y), TileIndex::SignedOrigin(a->X)) < std::pair(TileIndex::SignedOrigin(b->Y), TileIndex::SignedOrigin(b->X));
    });
    std::vector<Cell> cells;
    // One band of tiles of the same tile row at a time, its cell rows across all of its tiles.
    for (std::size_t band = 0; band < live.size();) {
        std::size_t end = band;
        while (end < live.size() && live[end]->Y == live[band]->Y)
            ++end;
        for (int y = 0; y < TileSize; ++y) {
            for (std::size_t i = band; i < end; ++i) {
                const auto cellRow = static_cast<std::int32_t>(TileIndex::SignedOrigin(live[i]->Y) + y);
                for (std::uint64_t bits = live[i]->Rows[parity_][y]; bits; bits &= bits - 1)
                    cells.push_back(Cell{static_cast<std::int32_t>(TileIndex::SignedOrigin(live[i]->X) + __builtin_ctzll(bits)),
                                         cellRow});
            }
        }
        band = end;
    }
    return cells;
}

}  // namespace life
