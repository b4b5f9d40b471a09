// Bounded grids: the cells outside the grid kept dead, and the edges of a torus joined by copying
// each edge beyond the opposite one before a step.

#include "life/Universe.h"

#include "life/TileIndex.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace life {

namespace {

// The columns (or rows) of a grid's side: First to Last, or all of them when unbounded.
struct Side {
    bool Bounded = false;
    std::int64_t First = 0;
    std::int64_t Last = 0;
};

Side SideOf(const Grid& grid, std::uint32_t length)
{
    if (grid.Shape == Topology::Unbounded || length == 0)
        return {};
    const std::int64_t first = -static_cast<std::int64_t>(length / 2);
    return {true, first, first + length - 1};
}

std::uint32_t TileOf(std::int64_t coordinate)
{
    return (static_cast<std::uint32_t>(coordinate) >> TileShift) & TileIndex::CoordinateMask;
}

int InTile(std::int64_t coordinate)
{
    return static_cast<int>(static_cast<std::uint32_t>(coordinate) & (TileSize - 1));
}

// The bits of the 64 cells from `origin` on that lie between first and last.
std::uint64_t SpanBits(std::int64_t origin, const Side& side)
{
    if (!side.Bounded)
        return ~std::uint64_t{0};
    const std::int64_t from = std::max<std::int64_t>(side.First - origin, 0);
    const std::int64_t to = std::min<std::int64_t>(side.Last - origin, TileSize - 1);
    if (from > to)
        return 0;
    const std::uint64_t upTo = to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1;
    return upTo & ~((std::uint64_t{1} << from) - 1);
}

// Cells to set in one row of one tile.
struct RowWrite {
    std::uint32_t X, Y;
    int Row;
    std::uint64_t Bits;
};

}  // namespace

bool InsideGrid(const Grid& grid, const Cell& cell)
{
    const Side columns = SideOf(grid, grid.Width), rows = SideOf(grid, grid.Height);
    return (!columns.Bounded || (cell.X >= columns.First && cell.X <= columns.Last)) &&
           (!rows.Bounded || (cell.Y >= rows.First && cell.Y <= rows.Last));
}

Cell GridPlacement(const Grid& grid, std::int64_t width, std::int64_t height)
{
    const auto first = [](const Side& side, std::int64_t length) {
        return side.Bounded ? std::max(-(length / 2), side.First) : 0;
    };
    return {static_cast<std::int32_t>(first(SideOf(grid, grid.Width), width)),
            static_cast<std::int32_t>(first(SideOf(grid, grid.Height), height))};
}

void Universe::WrapEdges()
{
    const Grid& grid = rule_.Bounds;
    if (grid.Shape != Topology::Torus)
        return;
    const Side columns = SideOf(grid, grid.Width), rows = SideOf(grid, grid.Height);
    std::vector<RowWrite> writes;
    const auto apply = [&] {
        CheckRoom(tiles_->Count() + writes.size(), generation_ + 1);
        try {
            for (const RowWrite& write : writes) {
                Tile* tile = tiles_->Find(write.X, write.Y);
                if (!tile)
                    tile = tiles_->Add(write.X, write.Y);
                tile->Rows[parity_][write.Row] |= write.Bits;
                MarkWritten(tile);
            }
        } catch (const std::bad_alloc&) {
            OutOfRoom(generation_ + 1);
        }
        writes.clear();
    };
    // Each edge column beyond the opposite one, over the grid's rows.
    if (columns.Bounded) {
        const auto copyColumn = [&](std::int64_t from, std::int64_t to) {
            for (const Tile* tile : tiles_->All()) {
                if (tile->X != TileOf(from))
                    continue;
                const std::uint64_t rowsInside = SpanBits(TileIndex::SignedOrigin(tile->Y), rows);
                for (int y = 0; y < TileSize; ++y)
                    if ((rowsInside >> y & 1) && (tile->Rows[parity_][y] >> InTile(from) & 1))
                        writes.push_back({TileOf(to), tile->Y, y, std::uint64_t{1} << InTile(to)});
            }
        };
        copyColumn(columns.Last, columns.First - 1);
        copyColumn(columns.First, columns.Last + 1);
        apply();
    }
    // Each edge row beyond the opposite one, with the columns just copied, which join the corners.
    if (rows.Bounded) {
        const Side wide = columns.Bounded ? Side{true, columns.First - 1, columns.Last + 1} : columns;
        const auto copyRow = [&](std::int64_t from, std::int64_t to) {
            for (const Tile* tile : tiles_->All()) {
                if (tile->Y != TileOf(from))
                    continue;
                const std::uint64_t bits = tile->Rows[parity_][InTile(from)] & SpanBits(TileIndex::SignedOrigin(tile->X), wide);
                if (bits)
                    writes.push_back({tile->X, TileOf(to), InTile(to), bits});
            }
        };
        copyRow(rows.Last, rows.First - 1);
        copyRow(rows.First, rows.Last + 1);
        apply();
    }
}

void Universe::ClearOutsideGrid()
{
    const Grid& grid = rule_.Bounds;
    if (grid.Shape == Topology::Unbounded)
        return;
    const Side columns = SideOf(grid, grid.Width), rows = SideOf(grid, grid.Height);
    for (Tile* tile : tiles_->All()) {
        const std::uint64_t columnsInside = SpanBits(TileIndex::SignedOrigin(tile->X), columns);
        const std::uint64_t rowsInside = SpanBits(TileIndex::SignedOrigin(tile->Y), rows);
        if (!tile->Summary[parity_].Live || (columnsInside == ~std::uint64_t{0} && rowsInside == ~std::uint64_t{0}))
            continue;
        bool written = false;
        for (int y = 0; y < TileSize; ++y) {
            std::uint64_t& row = tile->Rows[parity_][y];
            const std::uint64_t kept = rowsInside >> y & 1 ? row & columnsInside : 0;
            written |= kept != row;
            row = kept;
        }
        if (written)
            MarkWritten(tile);
    }
}

}  // namespace life
