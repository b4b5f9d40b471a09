#pragma once
// The plain stepper the engine is checked against: the cells that differ from the background as
// one sorted list, the background alive or dead, and every step gathers the nine cells around
// every place that may change and looks the neighbourhood up in the rule's transition table. The plane is the
// engine's: 32-bit coordinates that wrap around; a bounded grid keeps the cells outside it in the
// background state, and a torus looks up a neighbour beyond an edge at the opposite edge. Header
// only, so that the fuzz programs, which have no test library, share it.
//
// A rule with B0 turns the background alive; the listed cells are then the dead ones, which is
// what the engine shows, as Golly does. A rule with B0 and S8 keeps the background alive for
// ever, and the engine reads its pattern as the dead cells of a live plane from the start: so does
// this stepper.

#include "life/Rule.h"
#include "life/RuleTable.h"
#include "life/Universe.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class ReferenceLife {
public:
    explicit ReferenceLife(const life::Rule& rule = life::ConwayRule) { SetRule(rule); }
    // The rule's plane holding the cells, as Universe::Load holds them.
    ReferenceLife(const life::Rule& rule, std::span<const life::Cell> cells) : ReferenceLife(rule)
    {
        for (const life::Cell& cell : cells)
            Add(cell.X, cell.Y);
    }

    void SetRule(const life::Rule& rule)
    {
        rule_ = rule;
        table_ = life::TransitionTable(rule);
        background_ = table_[0] && table_[511];
    }

    void Add(std::int32_t x, std::int32_t y)
    {
        if (!life::InsideGrid(rule_.Bounds, {x, y}))
            return;
        const std::uint64_t key = Key(x, y);
        const auto at = std::lower_bound(cells_.begin(), cells_.end(), key);
        if (at == cells_.end() || *at != key)
            cells_.insert(at, key);
    }

    void Step()
    {
        // Each listed cell tells the nine places around it (itself included) that it differs
        // from the background at its position in their neighbourhood; after sorting, the entries
        // of one place lie together and give its neighbourhood. Every other place, and every
        // cell outside a grid, sees the background alone.
        std::vector<std::pair<std::uint64_t, unsigned>> entries;
        entries.reserve(cells_.size() * 9);
        for (const std::uint64_t key : cells_) {
            const life::Cell cell = CellOf(key);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const life::Cell place = Wrapped(cell, -dx, -dy);
                    if (life::InsideGrid(rule_.Bounds, place))
                        entries.emplace_back(Key(place.X, place.Y), 1u << ((dy + 1) * 3 + (dx + 1)));
                }
        }
        std::sort(entries.begin(), entries.end());
        const unsigned all = background_ ? 511 : 0;
        const bool background = table_[all];
        std::vector<std::uint64_t> next;
        for (std::size_t i = 0; i < entries.size();) {
            const std::uint64_t place = entries[i].first;
            unsigned index = all;
            for (; i < entries.size() && entries[i].first == place; ++i)
                index ^= entries[i].second;
            if (static_cast<bool>(table_[index]) != background)
                next.push_back(place);
        }
        cells_ = std::move(next);
        background_ = background;
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    std::size_t Population() const { return cells_.size(); }

    // The listed cells, row by row from the top, each row from the west: the order of
    // Universe::LiveCells.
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
    // The neighbour (dx, dy) of a cell: on a torus, an edge's neighbour is on the opposite edge.
    life::Cell Wrapped(const life::Cell& cell, int dx, int dy) const
    {
        std::int32_t x = Wrap(cell.X, dx), y = Wrap(cell.Y, dy);
        const life::Grid& grid = rule_.Bounds;
        if (grid.Shape == life::Topology::Torus && life::InsideGrid(grid, cell)) {
            x = WrapSide(x, grid.Width);
            y = WrapSide(y, grid.Height);
        }
        return {x, y};
    }

    static std::int32_t WrapSide(std::int32_t value, std::uint32_t length)
    {
        if (length == 0)
            return value;
        const std::int64_t first = -static_cast<std::int64_t>(length / 2);
        std::int64_t v = value;
        if (v < first)
            v += length;
        if (v > first + length - 1)
            v -= length;
        return static_cast<std::int32_t>(v);
    }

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
    life::Transitions table_{};
    bool background_ = false;
    std::vector<std::uint64_t> cells_;   // sorted keys of the cells that differ from the background
};
