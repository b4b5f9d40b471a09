#pragma once
// The plain stepper the engine is checked against: the live cells as one sorted list, and every
// step counts the neighbours of every place by listing them all and sorting. The plane is the
// engine's: 32-bit coordinates that wrap around. Header only, so that the fuzz programs, which
// have no test library, share it.

#include "life/Rule.h"
#include "life/Universe.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ReferenceLife {
public:
    explicit ReferenceLife(const life::Rule& rule = life::ConwayRule) : rule_(rule) {}

    void SetRule(const life::Rule& rule) { rule_ = rule; }

    void Add(std::int32_t x, std::int32_t y)
    {
        const std::uint64_t key = Key(x, y);
        const auto at = std::lower_bound(cells_.begin(), cells_.end(), key);
        if (at == cells_.end() || *at != key)
            cells_.insert(at, key);
    }

    void Step()
    {
        // Each cell lists its eight neighbours; after sorting, the entries of one place lie
        // together and count its live neighbours.
        std::vector<std::uint64_t> entries;
        entries.reserve(cells_.size() * 8);
        for (const std::uint64_t key : cells_) {
            const life::Cell cell = CellOf(key);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy)
                        entries.push_back(Key(Wrap(cell.X, dx), Wrap(cell.Y, dy)));
        }
        std::sort(entries.begin(), entries.end());
        std::vector<std::uint64_t> next;
        for (std::size_t i = 0; i < entries.size();) {
            const std::uint64_t place = entries[i];
            int neighbours = 0;
            for (; i < entries.size() && entries[i] == place; ++i)
                ++neighbours;
            const bool alive = std::binary_search(cells_.begin(), cells_.end(), place);
            if (((alive ? rule_.Survival : rule_.Birth) >> neighbours) & 1)
                next.push_back(place);
        }
        // A cell without neighbours is in no entry; it lives on under S0.
        if (rule_.Survival & 1) {
            for (const std::uint64_t key : cells_)
                if (!std::binary_search(entries.begin(), entries.end(), key))
                    next.push_back(key);
            std::sort(next.begin(), next.end());
        }
        cells_ = std::move(next);
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    std::size_t Population() const { return cells_.size(); }

    // Row by row from the top, each row from the west: the order of Universe::LiveCells.
    std::vector<life::Cell> Cells() const
    {
        std::vector<life::Cell> cells;
        cells.reserve(cells_.size());
        for (const std::uint64_t key : cells_)
            cells.push_back(CellOf(key));
        return cells;
    }

    bool Alive(std::int32_t x, std::int32_t y) const { return std::binary_search(cells_.begin(), cells_.end(), Key(x, y)); }

private:
    static std::int32_t Wrap(std::int32_t value, int step)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
    }
    // Keys sort as (row, column), both signed: the sign bit flipped makes them sort unsigned.
    static std::uint64_t Key(std::int32_t x, std::int32_t y)
    {
        return std::uint64_t{static_cast<std::uint32_t>(y) ^ 0x80000000u} << 32 | (static_cast<std::uint32_t>(x) ^ 0x80000000u);
    }
    static life::Cell CellOf(std::uint64_t key)
    {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key) ^ 0x80000000u),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32) ^ 0x80000000u)};
    }

    life::Rule rule_;
    std::vector<std::uint64_t> cells_;   // sorted keys
};
