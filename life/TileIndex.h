#pragma once
// The tiles of a universe: found by their tile coordinates, kept in one list for the steps to run
// through, and linked to their neighbours, so that evolving a tile never looks anything up.

#include "life/Tile.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace life {

class TileIndex {
public:
    // What one tile costs: the tile and its entry in the index, for the memory budget.
    static constexpr std::size_t BytesPerTile = sizeof(Tile) + 64;
    // Tile coordinates run modulo 2^26, which closes the plane of 2^32 cells into a torus.
    static constexpr std::uint32_t CoordinateMask = (std::uint32_t{1} << (32 - TileShift)) - 1;

    TileIndex() = default;
    ~TileIndex();
    TileIndex(const TileIndex&) = delete;
    TileIndex& operator=(const TileIndex&) = delete;

    // The tile every absent neighbour links to: dead in both generations, never written.
    static Tile* EmptyTile();

    Tile* Find(std::uint32_t x, std::uint32_t y) const;
    // A new tile of dead cells, linked both ways with the neighbours that exist.
    Tile* Add(std::uint32_t x, std::uint32_t y);
    void Remove(Tile* tile);

    const std::vector<Tile*>& All() const { return list_; }
    std::size_t Count() const { return list_.size(); }
    std::size_t Bytes() const { return list_.size() * BytesPerTile; }

    void Swap(TileIndex& other) noexcept;

    // The position of the neighbour in direction d of tile (x, y).
    static void Step(int direction, std::uint32_t& x, std::uint32_t& y);

    // The signed cell coordinate of a tile coordinate's first cell, for boxes and ordering.
    static std::int64_t SignedOrigin(std::uint32_t tileCoordinate)
    {
        return static_cast<std::int32_t>(tileCoordinate << TileShift);
    }

private:
    static std::uint64_t Key(std::uint32_t x, std::uint32_t y) { return std::uint64_t{y} << 32 | x; }

    std::unordered_map<std::uint64_t, Tile*> map_;
    std::vector<Tile*> list_;
};

}  // namespace life
