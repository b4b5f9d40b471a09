#pragma once
// The plain stepper the multi-state engines are checked against: the cells not in state 0 in one
// ordered map, and every step copies them into a dense grid of the part of the plane that could
// change (within reach of a cell, or the whole bounded grid) and works out each of its cells, one
// at a time, by looking at every cell of its neighbourhood. Written from the rules' definitions
// (StateRule.h), with nothing of the engines. Header only, so that the fuzz programs, which have
// no test library, share it.

#include "life/StateCell.h"
#include "life/StateRule.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

class ReferenceStates {
public:
    explicit ReferenceStates(const life::StateRule& rule) : rule_(rule), grid_(life::GridOf(rule)) {}
    // The rule's plane holding the cells, as StateUniverse::Load holds them.
    ReferenceStates(const life::StateRule& rule, std::span<const life::StateCell> cells) : ReferenceStates(rule)
    {
        for (const life::StateCell& cell : cells)
            Set(cell.X, cell.Y, cell.State);
    }

    // Cells beyond the rule's bounded grid are dropped, as the universe drops them.
    void Set(std::int64_t x, std::int64_t y, std::uint8_t state)
    {
        if (!Inside(x, true) || !Inside(y, false))
            return;
        if (state == 0)
            cells_.erase({y, x});
        else
            cells_[{y, x}] = state;
    }

    void Step()
    {
        if (cells_.empty() && !BirthOnNothing())
            return;
        // The part of the plane to work out, one axis at a time: a bounded axis whole, otherwise
        // the cells' extent and the reach of the rule beyond it.
        const int reach = Reach();
        const life::BoundedGrid& grid = grid_;
        std::int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
        for (const auto& [place, state] : cells_) {
            top = std::min(top, place.first - reach);
            bottom = std::max(bottom, place.first + reach);
            left = std::min(left, place.second - reach);
            right = std::max(right, place.second + reach);
        }
        if (grid.Bounded() && grid.Width) {
            left = grid.Left();
            right = grid.Left() + grid.Width - 1;
        }
        if (grid.Bounded() && grid.Height) {
            top = grid.Top();
            bottom = grid.Top() + grid.Height - 1;
        }
        area_ = {left, top, right - left + 1, bottom - top + 1};
        dense_.assign(static_cast<std::size_t>(area_.Width * area_.Height), 0);
        for (const auto& [place, state] : cells_)
            dense_[static_cast<std::size_t>((place.first - top) * area_.Width + place.second - left)] = state;

        std::map<std::pair<std::int64_t, std::int64_t>, std::uint8_t> next;
        for (std::int64_t y = top; y <= bottom; ++y)
            for (std::int64_t x = left; x <= right; ++x)
                if (const std::uint8_t state = Next(x, y))
                    next.emplace_hint(next.end(), std::make_pair(y, x), state);
        cells_ = std::move(next);
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    std::size_t Population() const { return cells_.size(); }

    // Row by row from the top, each row from the west.
    std::vector<life::StateCell> Cells() const
    {
        std::vector<life::StateCell> cells;
        for (const auto& [place, state] : cells_)
            cells.push_back({static_cast<std::int32_t>(place.second), static_cast<std::int32_t>(place.first), state});
        return cells;
    }

    std::uint8_t At(std::int64_t x, std::int64_t y) const
    {
        const auto found = cells_.find({y, x});
        return found == cells_.end() ? 0 : found->second;
    }

private:
    bool Inside(std::int64_t value, bool horizontal) const
    {
        const life::BoundedGrid& grid = grid_;
        const std::uint32_t size = horizontal ? grid.Width : grid.Height;
        const std::int64_t first = horizontal ? grid.Left() : grid.Top();
        return !grid.Bounded() || size == 0 || (value >= first && value < first + size);
    }

    // The cell at this coordinate, with a torus's ends joined; nothing beyond a plane's edge.
    std::optional<std::int64_t> Wrapped(std::int64_t value, bool horizontal) const
    {
        const life::BoundedGrid& grid = grid_;
        const std::int64_t size = horizontal ? grid.Width : grid.Height;
        const std::int64_t first = horizontal ? grid.Left() : grid.Top();
        if (!grid.Bounded() || size == 0)
            return value;
        if (grid.Kind == life::BoundedGrid::Shape::Torus)
            return first + ((value - first) % size + size) % size;
        if (value < first || value >= first + size)
            return std::nullopt;
        return value;
    }

    int Reach() const
    {
        if (const auto* ltl = std::get_if<life::LargerThanLifeRule>(&rule_))
            return ltl->Range;
        return 1;
    }

    bool BirthOnNothing() const
    {
        const auto* ltl = std::get_if<life::LargerThanLifeRule>(&rule_);
        return ltl && ltl->BirthMin == 0;
    }

    // The state of the cell (dx, dy) from (x, y) in the generation being stepped.
    std::uint8_t Around(std::int64_t x, std::int64_t y, int dx, int dy) const
    {
        if (grid_.JoinsEdges()) {
            // The grid's own joins (checked against Golly's diagrams of them in the tests); the
            // grid is the area whole.
            const life::GridCell from = life::JoinedCell(grid_, x + dx - grid_.Left(), y + dy - grid_.Top());
            return dense_[static_cast<std::size_t>(from.Row * area_.Width + from.Column)];
        }
        const auto wx = Wrapped(x + dx, true);
        const auto wy = Wrapped(y + dy, false);
        if (!wx || !wy || *wx < area_.Left || *wx >= area_.Left + area_.Width || *wy < area_.Top ||
            *wy >= area_.Top + area_.Height)
            return 0;
        return dense_[static_cast<std::size_t>((*wy - area_.Top) * area_.Width + *wx - area_.Left)];
    }

    std::uint8_t Next(std::int64_t x, std::int64_t y) const
    {
        const std::uint8_t state = Around(x, y, 0, 0);
        if (const auto* generations = std::get_if<life::GenerationsRule>(&rule_))
            return NextGenerations(*generations, x, y, state);
        if (const auto* ltl = std::get_if<life::LargerThanLifeRule>(&rule_))
            return NextLargerThanLife(*ltl, x, y, state);
        return NextLifeHistory(x, y, state);
    }

    // Dying states count up to the last one, after which the cell is dead.
    static std::uint8_t Dying(std::uint8_t state, int states)
    {
        return state + 1 >= states ? 0 : static_cast<std::uint8_t>(state + 1);
    }

    std::uint8_t NextGenerations(const life::GenerationsRule& rule, std::int64_t x, std::int64_t y,
                                 std::uint8_t state) const
    {
        if (state >= 2)
            return Dying(state, rule.States);
        int live = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Hexagonal: all but the north east and south west neighbours.
                const bool neighbour =
                    rule.Around == life::GenerationsRule::Neighbourhood::Moore        ? (dx || dy)
                    : rule.Around == life::GenerationsRule::Neighbourhood::VonNeumann ? std::abs(dx) + std::abs(dy) == 1
                                                                                     : (dx || dy) && dx != -dy;
                if (neighbour && Around(x, y, dx, dy) == 1)
                    ++live;
            }
        if (state == 1)
            return (rule.Survival >> live) & 1 ? 1 : Dying(1, rule.States);
        return (rule.Birth >> live) & 1;
    }

    std::uint8_t NextLargerThanLife(const life::LargerThanLifeRule& rule, std::int64_t x, std::int64_t y,
                                    std::uint8_t state) const
    {
        if (state >= 2)
            return Dying(state, rule.States);
        const int r = rule.Range;
        std::uint32_t live = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                bool in = true;
                if (rule.Around == life::LargerThanLifeRule::Neighbourhood::VonNeumann)
                    in = std::abs(dx) + std::abs(dy) <= r;
                else if (rule.Around == life::LargerThanLifeRule::Neighbourhood::Circular)
                    in = (dx * dx + dy * dy) * 4 < (2 * r + 1) * (2 * r + 1);   // nearer than r + 1/2
                if (in && (dx || dy || rule.Middle) && Around(x, y, dx, dy) == 1)
                    ++live;
            }
        if (state == 1)
            return live >= rule.SurvivalMin && live <= rule.SurvivalMax ? 1 : Dying(1, rule.States);
        return live >= rule.BirthMin && live <= rule.BirthMax;
    }

    // LifeHistory's transitions, first match first.
    std::uint8_t NextLifeHistory(std::int64_t x, std::int64_t y, std::uint8_t state) const
    {
        const auto on = [](std::uint8_t s) { return s == 1 || s == 3 || s == 5; };
        int live = 0;
        bool boundary = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) {
                    const std::uint8_t s = Around(x, y, dx, dy);
                    live += on(s);
                    boundary = boundary || s == 6;
                }
        if (state == 6)
            return 6;
        if ((state == 3 || state == 5) && boundary)
            return 4;
        if (state == 1 && boundary)
            return 2;
        if (state == 4 && live == 3)
            return 3;
        if ((state == 3 || state == 5) && live == 3)
            return state;
        if (state <= 2 && live == 3)
            return 1;
        if (on(state) && live == 2)
            return state;
        if (state == 3 || state == 5)
            return 4;
        if (state == 1)
            return 2;
        return state;
    }

    // A rectangle of the plane in 64-bit coordinates.
    struct Area {
        std::int64_t Left = 0, Top = 0, Width = 0, Height = 0;
    };

    life::StateRule rule_;
    life::BoundedGrid grid_;
    std::map<std::pair<std::int64_t, std::int64_t>, std::uint8_t> cells_;   // (row, column)
    Area area_;                       // what the step under way works out
    std::vector<std::uint8_t> dense_;   // its cells before the step, row by row
};
