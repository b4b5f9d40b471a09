#include "life/TileIndex.h"

#include <memory>
#include <utility>

namespace life {

namespace {

constexpr int ColumnStep[DirectionCount] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int RowStep[DirectionCount] = {-1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

TileIndex::~TileIndex()
{
    for (Tile* tile : list_)
        delete tile;
}

Tile* TileIndex::EmptyTile()
{
    static Tile empty;
    return &empty;
}

void TileIndex::Step(int direction, std::uint32_t& x, std::uint32_t& y)
{
    x = (x + static_cast<std::uint32_t>(ColumnStep[direction])) & CoordinateMask;
    y = (y + static_cast<std::uint32_t>(RowStep[direction])) & CoordinateMask;
}

Tile* TileIndex::Find(std::uint32_t x, std::uint32_t y) const
{
    const auto found = map_.find(Key(x, y));
    return found == map_.end() ? nullptr : found->second;
}

Tile* TileIndex::Add(std::uint32_t x, std::uint32_t y)
{
    list_.reserve(list_.size() + 1);
    auto tile = std::make_unique<Tile>();
    tile->X = x;
    tile->Y = y;
    tile->Slot = static_cast<std::uint32_t>(list_.size());
    map_.emplace(Key(x, y), tile.get());
    // Nothing below allocates, so the tile is either wholly in or not in at all.
    for (int d = 0; d < DirectionCount; ++d) {
        std::uint32_t nx = x, ny = y;
        Step(d, nx, ny);
        Tile* neighbour = Find(nx, ny);
        tile->Neighbours[d] = neighbour ? neighbour : EmptyTile();
        if (neighbour) {
            neighbour->Neighbours[Opposite(d)] = tile.get();
            neighbour->Missing &= static_cast<std::uint8_t>(~(1 << Opposite(d)));
        } else {
            tile->Missing |= static_cast<std::uint8_t>(1 << d);
        }
    }
    list_.push_back(tile.get());
    return tile.release();
}

void TileIndex::Remove(Tile* tile)
{
    for (int d = 0; d < DirectionCount; ++d) {
        if (tile->Neighbours[d] != EmptyTile()) {
            tile->Neighbours[d]->Neighbours[Opposite(d)] = EmptyTile();
            tile->Neighbours[d]->Missing |= static_cast<std::uint8_t>(1 << Opposite(d));
        }
    }
    map_.erase(Key(tile->X, tile->Y));
    Tile* moved = list_.back();
    moved->Slot = tile->Slot;
    list_[tile->Slot] = moved;
    list_.pop_back();
    delete tile;
}

void TileIndex::Swap(TileIndex& other) noexcept
{
    map_.swap(other.map_);
    list_.swap(other.list_);
}

}  // namespace life
