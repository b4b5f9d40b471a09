// The four fronts of each generation, hashed relative to their own corner and remembered by
// hash; a front seen before, moved towards its side, is compared cell by cell every period on.
// Once the engine is known, deeper fronts are compared a whole number of its periods apart.

#include "life/Fronts.h"

#include "life/CellHash.h"

#include <algorithm>
#include <cstdlib>

namespace life {

namespace {

enum SideIndex { West, North, East, South };

bool InFront(int side, const Cell& cell, const Rect& box, std::int64_t depth)
{
    switch (side) {
    case West: return cell.X < box.Left + depth;
    case North: return cell.Y < box.Top + depth;
    case East: return cell.X > box.Left + box.Width - 1 - depth;
    default: return cell.Y > box.Top + box.Height - 1 - depth;
    }
}

// The front of the cells (in row order, so that the front is too) and its box's corner.
Cell Front(int side, std::span<const Cell> cells, const Rect& box, std::int64_t depth, std::vector<Cell>& front)
{
    front.clear();
    Cell corner{INT32_MAX, INT32_MAX};
    for (const Cell& cell : cells) {
        if (!InFront(side, cell, box, depth))
            continue;
        front.push_back(cell);
        corner.X = std::min(corner.X, cell.X);
        corner.Y = std::min(corner.Y, cell.Y);
    }
    return corner;
}

bool Towards(int side, std::int64_t dx, std::int64_t dy)
{
    switch (side) {
    case West: return dx < 0;
    case North: return dy < 0;
    case East: return dx > 0;
    default: return dy > 0;
    }
}

}  // namespace

std::optional<FrontWatch::Puffer> FrontWatch::See(std::uint64_t t, std::span<const Cell> cells, const Rect& box,
                                                  SpaceshipCheck& ships)
{
    if (engine_)
        return Debris(t, cells, box);
    for (int side = 0; side < 4; ++side) {
        Side& watch = sides_[side];
        const Cell corner = Front(side, cells, box, Depth, front_);
        const std::uint64_t behind = cells.size() - front_.size();

        if (watch.Waiting) {
            Candidate& waiting = *watch.Waiting;
            if (t == waiting.From + (waiting.Returns + 1) * waiting.Period) {
                const std::uint64_t returns = waiting.Returns + 1;
                const auto moved = static_cast<std::int64_t>(returns);
                if (!SameMoved(front_, waiting.Cells, moved * waiting.Dx, moved * waiting.Dy)) {
                    watch.Waiting.reset();
                } else if (t - waiting.From < Span || returns < 2) {
                    waiting.Returns = returns;
                } else if (behind > waiting.Behind) {
                    engine_ = Engine{side, t, waiting.Period, waiting.Dx, waiting.Dy, {cells.begin(), cells.end()}, box};
                    return std::nullopt;
                } else {
                    watch.Waiting.reset();
                }
            }
        }
        if (front_.empty())
            continue;
        const std::uint64_t key = CellHash::Of(front_, corner).Value();
        const auto [it, fresh] = watch.Known.try_emplace(key, Seen{t, corner});
        if (fresh)
            continue;
        const std::int64_t dx = std::int64_t{corner.X} - it->second.Corner.X;
        const std::int64_t dy = std::int64_t{corner.Y} - it->second.Corner.Y;
        if (!watch.Waiting && Towards(side, dx, dy) && !ships.Of(front_))
            watch.Waiting = Candidate{t, t - it->second.Generation, dx, dy, front_, behind, 0};
        it->second = Seen{t, corner};
    }
    return std::nullopt;
}

// Every engine period after From, the front reaching back over two periods' debris and the
// engine, and at least DebrisDepth, is compared with the one at From, moved.
std::optional<FrontWatch::Puffer> FrontWatch::Debris(std::uint64_t t, std::span<const Cell> cells, const Rect& box)
{
    Engine& engine = *engine_;
    if ((t - engine.From) % engine.Period != 0)
        return std::nullopt;
    const std::uint64_t periods = (t - engine.From) / engine.Period;
    const auto moved = static_cast<std::int64_t>(periods);
    const std::int64_t depth = std::max<std::int64_t>(2 * moved * std::max(std::llabs(engine.Dx), std::llabs(engine.Dy)) + Depth, DebrisDepth);
    Front(engine.Side, cells, box, depth, front_);
    Front(engine.Side, engine.Cells, engine.Box, depth, before_);
    if (SameMoved(front_, before_, moved * engine.Dx, moved * engine.Dy))
        return Puffer{periods * engine.Period, moved * engine.Dx, moved * engine.Dy};
    if (periods * engine.Period >= MaxPeriod) {
        if (engine.Tries == Retries)
            return Puffer{engine.Period, engine.Dx, engine.Dy};
        ++engine.Tries;
        engine.From = t;
        engine.Cells.assign(cells.begin(), cells.end());
        engine.Box = box;
    }
    return std::nullopt;
}

}  // namespace life
