// The identification run: the copy stepped one generation at a time; in each generation the
// ships that flew clear are taken out, the hashes are recorded, and a cycle or a puffer's front
// is looked for.

#include "life/Identify.h"

#include "life/CellHash.h"
#include "life/Fronts.h"
#include "life/Islands.h"
#include "life/Spaceships.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>

namespace life {

namespace {

using Clock = std::chrono::steady_clock;

// An island whose box is no larger than this each way is run on its own to see whether it is a
// spaceship.
constexpr std::int64_t ShipBox = 24;

struct Frame {
    CellHash Hash;     // of the cells where they are
    CellHash Shape;    // of the cells with their box's corner at (0, 0)
    Rect Box;
};

// A spaceship taken out of the copy, and its flight traced back.
struct Flown {
    Escape Info;
    Cell Corner;              // its box's corner when it was taken out
    const Spaceship* Ship;    // kept by the check, which outlives the run

    // The hash of its cells at generation t, before it was taken out.
    CellHash At(std::uint64_t t) const
    {
        const std::uint64_t back = Info.Generation - t;
        const std::uint64_t phase = (Ship->Period - back % Ship->Period) % Ship->Period;
        const auto periods = static_cast<std::int64_t>((back + phase) / Ship->Period);
        return Ship->Phases[phase].Shifted(Corner.X - periods * Ship->Dx, Corner.Y - periods * Ship->Dy);
    }
};

// One period of what may repeat, from generation From on, with what it shows meanwhile. A cycle
// of the whole is proved by comparing the cells a period on; a puffer's front has been already.
struct Cycle {
    std::uint64_t From = 0;
    std::uint64_t Period = 0;
    std::int64_t Dx = 0;
    std::int64_t Dy = 0;
    bool Front = false;
    std::vector<Cell> Cells;   // generation From
    std::uint64_t PopulationMin = UINT64_MAX;
    std::uint64_t PopulationMax = 0;
    std::int64_t Left = INT64_MAX, Top = INT64_MAX, Right = INT64_MIN, Bottom = INT64_MIN;
    std::uint64_t Changes = 0;

    void Watch(std::size_t population, const Rect& box)
    {
        PopulationMin = std::min<std::uint64_t>(PopulationMin, population);
        PopulationMax = std::max<std::uint64_t>(PopulationMax, population);
        if (box.Width == 0)
            return;
        Left = std::min<std::int64_t>(Left, box.Left);
        Top = std::min<std::int64_t>(Top, box.Top);
        Right = std::max(Right, box.Left + box.Width - 1);
        Bottom = std::max(Bottom, box.Top + box.Height - 1);
    }

    Rect Union() const
    {
        if (Left > Right)
            return {};
        return {static_cast<std::int32_t>(Left), static_cast<std::int32_t>(Top), Right - Left + 1, Bottom - Top + 1};
    }
};

bool RowBefore(const Cell& a, const Cell& b)
{
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

// The cells that differ between two generations, each in row order.
std::uint64_t Differences(const std::vector<Cell>& a, const std::vector<Cell>& b)
{
    std::uint64_t common = 0;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (RowBefore(a[i], b[j])) {
            ++i;
        } else if (RowBefore(b[j], a[i])) {
            ++j;
        } else {
            ++common;
            ++i;
            ++j;
        }
    }
    return a.size() + b.size() - 2 * common;
}

// The box of cells in row order.
Rect BoxOf(const std::vector<Cell>& cells)
{
    if (cells.empty())
        return {};
    std::int32_t left = cells[0].X, right = cells[0].X;
    for (const Cell& cell : cells) {
        left = std::min(left, cell.X);
        right = std::max(right, cell.X);
    }
    return {left, cells.front().Y, std::int64_t{right} - left + 1, std::int64_t{cells.back().Y} - cells.front().Y + 1};
}

bool SameVelocity(const Spaceship& a, const Spaceship& b)
{
    const auto pa = static_cast<std::int64_t>(a.Period), pb = static_cast<std::int64_t>(b.Period);
    return a.Dx * pb == b.Dx * pa && a.Dy * pb == b.Dy * pa;
}

// "gliders", "gliders and lightweight spaceships": the kinds of ships in the order first seen.
std::string Kinds(const std::vector<std::string>& names)
{
    std::vector<std::string> kinds;
    for (const std::string& name : names)
        if (std::find(kinds.begin(), kinds.end(), name) == kinds.end())
            kinds.push_back(name);
    std::string text;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        text += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i] + "s";
    return text;
}

// The two islands reaching furthest to each side, among those that are not spaceships: the box
// of all of them but any one island.
class Sides {
public:
    bool Outside(std::size_t island, const Rect& box) const
    {
        const auto extreme = [&](int side) { return best_[side][0].Island == island ? best_[side][1].Reach : best_[side][0].Reach; };
        if (extreme(West) == INT64_MIN)
            return true;   // there are no others
        return box.Left + box.Width - 1 < -extreme(West) || box.Top + box.Height - 1 < -extreme(North) ||
               box.Left > extreme(East) || box.Top > extreme(South);
    }

    void Add(std::size_t island, const Rect& box)
    {
        Offer(West, island, -std::int64_t{box.Left});
        Offer(North, island, -std::int64_t{box.Top});
        Offer(East, island, box.Left + box.Width - 1);
        Offer(South, island, box.Top + box.Height - 1);
    }

private:
    enum { West, North, East, South };
    struct Extreme {
        std::size_t Island = SIZE_MAX;
        std::int64_t Reach = INT64_MIN;   // how far it reaches: for west and north, negated
    };

    void Offer(int side, std::size_t island, std::int64_t reach)
    {
        Extreme* best = best_[side];
        if (reach > best[0].Reach) {
            best[1] = best[0];
            best[0] = {island, reach};
        } else if (reach > best[1].Reach) {
            best[1] = {island, reach};
        }
    }

    Extreme best_[4][2];
};

Sides SidesOf(const std::vector<Island>& list, const std::vector<const Spaceship*>& ships)
{
    Sides sides;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!ships[k])
            sides.Add(k, list[k].Box);
    return sides;
}

class Run {
public:
    Run(const Rule& rule, const IdentifyLimits& limits, std::stop_token stop)
        : rule_(rule), limits_(limits), stop_(std::move(stop)), ships_(rule)
    {
        result_.Rule = RuleText(rule);
    }

    Identity Go(std::span<const Cell> cells);

private:
    void TakeOutClearShips(std::uint64_t t, std::vector<Cell>& cells);
    void MeasureCore(std::size_t population, const Rect& box);
    Identity NoCells(std::uint64_t t);
    Identity Finish(const Cycle& cycle, std::uint64_t t);
    Identity Stopped(StopReason reason, std::uint64_t t);
    std::uint64_t FirstOfCycle(const Cycle& cycle) const;

    Rule rule_;
    IdentifyLimits limits_;
    std::stop_token stop_;
    Universe universe_;
    SpaceshipCheck ships_;
    Islands islands_;
    std::vector<const Spaceship*> islandShips_;
    std::vector<char> clear_;         // per island: taken out
    // What the generation holds apart from its spaceships (all of it when it is nothing else):
    // the population and box that the identity reports, as a gun's gliders in flight are not
    // part of the gun.
    std::uint64_t corePopulation_ = 0;
    Rect coreBox_;
    std::vector<Frame> frames_;       // per generation
    std::unordered_map<std::uint64_t, std::uint64_t> seen_;   // shape hash -> its latest generation
    std::vector<Flown> flown_;
    FrontWatch fronts_;
    Identity result_;
};

Identity Run::Go(std::span<const Cell> start)
{
    universe_.SetThreadCount(1);
    universe_.SetMemoryBudget(limits_.MemoryBudget);
    universe_.SetRule(rule_);
    try {
        universe_.Load(start);
    } catch (const PatternTooLarge&) {
        return Stopped(StopReason::Memory, 0);
    }
    const Clock::time_point started = Clock::now();
    std::optional<Cycle> cycle;
    std::vector<Cell> last;
    for (std::uint64_t t = 0;; ++t) {
        std::vector<Cell> cells = universe_.LiveCells();
        if (cycle && t > cycle->From)
            cycle->Changes += Differences(last, cells);
        TakeOutClearShips(t, cells);
        const Rect box = BoxOf(cells);
        MeasureCore(cells.size(), box);
        const Cell corner{box.Left, box.Top};
        const CellHash shape = CellHash::Of(cells, corner);
        frames_.push_back(Frame{shape.Shifted(corner.X, corner.Y), shape, box});
        if (cells.empty())
            return NoCells(t);

        if (cycle && t == cycle->From + cycle->Period) {
            if (cycle->Front || SameMoved(cells, cycle->Cells, cycle->Dx, cycle->Dy))
                return Finish(*cycle, t);
            cycle.reset();
        }
        if (cycle) {
            cycle->Watch(corePopulation_, coreBox_);
        } else if (const auto it = seen_.find(shape.Value()); it != seen_.end()) {
            const Frame& before = frames_[it->second];
            if (before.Box.Width == box.Width && before.Box.Height == box.Height) {
                cycle = Cycle{t, t - it->second, std::int64_t{box.Left} - before.Box.Left,
                              std::int64_t{box.Top} - before.Box.Top, false, cells};
                cycle->Watch(corePopulation_, coreBox_);
            }
        }
        seen_[shape.Value()] = t;
        if (const auto puffer = fronts_.See(t, cells, box, ships_); puffer && !cycle) {
            cycle = Cycle{t, puffer->Period, puffer->Dx, puffer->Dy, true, {}};
            cycle->Watch(corePopulation_, coreBox_);
        }

        if (t >= limits_.Generations)
            return Stopped(StopReason::Generations, t);
        if (stop_.stop_requested())
            return Stopped(StopReason::Cancelled, t);
        if (t % 16 == 0 && Clock::now() - started > limits_.Time)
            return Stopped(StopReason::Time, t);
        last = std::move(cells);
        try {
            universe_.Step();
        } catch (const PatternTooLarge&) {
            return Stopped(StopReason::Memory, t);
        }
    }
}

// Knows the spaceships among the small islands, then takes out each ship that lies ClearMargin
// cells or more beyond the box of the other islands, on a side it moves towards. Ships moving
// with it (a gun's stream of gliders) are left out of that box, as they never reach it.
//
// An island of a shape seen before is known at once. A new one is run on its own only when it
// lies outside the box of the others that are not known ships: the fragments inside a reaction
// come and go by the thousand, and a ship that flies off reaches the outside long before it is
// clear.
void Run::TakeOutClearShips(std::uint64_t t, std::vector<Cell>& cells)
{
    FindIslands(cells, islands_);
    const std::vector<Island>& list = islands_.List;
    islandShips_.assign(list.size(), nullptr);
    clear_.assign(list.size(), 0);
    std::vector<char> unknown(list.size(), 0);
    std::vector<Cell> island;
    const auto islandCells = [&](std::size_t k) -> const std::vector<Cell>& {
        island.clear();
        for (std::uint32_t i = list[k].First; i < list[k].First + list[k].Count; ++i)
            island.push_back(cells[islands_.Order[i]]);
        return island;
    };
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].Box.Width > ShipBox || list[k].Box.Height > ShipBox)
            continue;
        const SpaceshipCheck::Answer answer = ships_.Recall(islandCells(k));
        islandShips_[k] = answer.Ship;
        unknown[k] = !answer.Known;
    }
    if (list.size() > 1) {
        const Sides others = SidesOf(list, islandShips_);
        for (std::size_t k = 0; k < list.size(); ++k)
            if (unknown[k] && others.Outside(k, list[k].Box))
                islandShips_[k] = ships_.Of(islandCells(k));
    }
    if (list.size() < 2)
        return;

    bool any = false;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Spaceship* ship = islandShips_[k];
        if (!ship)
            continue;
        std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (j == k || (islandShips_[j] && SameVelocity(*islandShips_[j], *ship)))
                continue;
            const Rect& box = list[j].Box;
            left = std::min<std::int64_t>(left, box.Left);
            top = std::min<std::int64_t>(top, box.Top);
            right = std::max(right, box.Left + box.Width - 1);
            bottom = std::max(bottom, box.Top + box.Height - 1);
        }
        if (left > right)
            continue;
        const Rect& box = list[k].Box;
        const bool away = (ship->Dx > 0 && box.Left - right > ClearMargin) ||
                          (ship->Dx < 0 && left - (box.Left + box.Width - 1) > ClearMargin) ||
                          (ship->Dy > 0 && box.Top - bottom > ClearMargin) ||
                          (ship->Dy < 0 && top - (box.Top + box.Height - 1) > ClearMargin);
        if (!away)
            continue;
        clear_[k] = 1;
        any = true;
        flown_.push_back(Flown{Escape{ship->Name, t, ship->Period, ship->Dx, ship->Dy}, Cell{box.Left, box.Top}, ship});
    }
    if (!any)
        return;

    std::vector<char> gone(cells.size(), 0);
    for (std::size_t k = 0; k < list.size(); ++k)
        if (clear_[k])
            for (std::uint32_t i = list[k].First; i < list[k].First + list[k].Count; ++i)
                gone[islands_.Order[i]] = 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!gone[i]) {
            cells[kept] = cells[i];
            ++kept;
        }
    }
    cells.resize(kept);
    universe_.Load(cells);
}

void Run::MeasureCore(std::size_t population, const Rect& box)
{
    corePopulation_ = 0;
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (std::size_t k = 0; k < islands_.List.size(); ++k) {
        if (clear_[k] || islandShips_[k])
            continue;
        const Island& island = islands_.List[k];
        corePopulation_ += island.Count;
        left = std::min<std::int64_t>(left, island.Box.Left);
        top = std::min<std::int64_t>(top, island.Box.Top);
        right = std::max(right, island.Box.Left + island.Box.Width - 1);
        bottom = std::max(bottom, island.Box.Top + island.Box.Height - 1);
    }
    if (corePopulation_ == 0) {
        corePopulation_ = population;
        coreBox_ = box;
    } else {
        coreBox_ = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), right - left + 1, bottom - top + 1};
    }
}

Identity Run::NoCells(std::uint64_t t)
{
    if (flown_.empty()) {
        result_.Kind = t == 0 ? PatternKind::Empty : PatternKind::Dies;
        result_.DiesAt = t;
        result_.Generations = t;
        return result_;
    }
    // Only ships are left, and they have flown off: what remains, nothing, has period 1.
    Cycle nothing{t, 1, 0, 0, false, {}};
    nothing.Watch(0, Rect{});
    return Finish(nothing, t);
}

// The cycle is proved; what it is depends on whether ships flew off during it, whether it
// moves, and where it began.
Identity Run::Finish(const Cycle& cycle, std::uint64_t t)
{
    Identity& result = result_;
    result.Generations = t;
    result.Period = cycle.Period;
    result.Dx = cycle.Dx;
    result.Dy = cycle.Dy;
    result.Speed = SpeedText(cycle.Dx, cycle.Dy, cycle.Period);
    result.PopulationMin = cycle.PopulationMin;
    result.PopulationMax = cycle.PopulationMax;
    result.Heat = static_cast<double>(cycle.Changes) / static_cast<double>(cycle.Period);
    std::vector<std::string> emitted;
    for (const Flown& flown : flown_) {
        result.Escapes.push_back(flown.Info);
        if (flown.Info.Generation > cycle.From && flown.Info.Generation <= cycle.From + cycle.Period)
            emitted.push_back(flown.Info.Name);
    }
    const bool moving = cycle.Dx != 0 || cycle.Dy != 0;
    if (cycle.Front || !emitted.empty()) {
        result.Kind = moving ? PatternKind::Puffer : PatternKind::Gun;
        result.Emits = Kinds(emitted);
        if (cycle.Front)
            result.Emits += result.Emits.empty() ? "debris" : " and debris";
        result.Box = moving ? frames_[cycle.From].Box : cycle.Union();
        return result;
    }
    const std::uint64_t first = FirstOfCycle(cycle);
    if (first == 0 && flown_.empty()) {
        result.Kind = moving ? PatternKind::Spaceship : cycle.Period == 1 ? PatternKind::StillLife : PatternKind::Oscillator;
        result.Box = moving ? frames_[0].Box : cycle.Union();
    } else {
        result.Kind = PatternKind::Settles;
        result.SettlesAt = first;
        result.Box = moving ? frames_[cycle.From].Box : cycle.Union();
    }
    return result;
}

// The earliest generation from which the cycle holds, going back from where it was proved while
// generations a period apart have matching hashes. The ships taken out are traced back and
// taken out of the generations before they were, so that the cycle begins where the rest of the
// pattern became periodic, wherever its ships still were.
std::uint64_t Run::FirstOfCycle(const Cycle& cycle) const
{
    std::vector<std::optional<CellHash>> remainders(cycle.From + cycle.Period + 1);
    const auto remainder = [&](std::uint64_t t) {
        std::optional<CellHash>& known = remainders[t];
        if (!known) {
            CellHash hash = frames_[t].Hash;
            for (auto it = flown_.rbegin(); it != flown_.rend() && it->Info.Generation > t; ++it)
                hash = hash - it->At(t);
            known = hash;
        }
        return *known;
    };
    std::uint64_t first = cycle.From;
    while (first > 0 && remainder(first - 1 + cycle.Period) == remainder(first - 1).Shifted(cycle.Dx, cycle.Dy))
        --first;
    return first;
}

Identity Run::Stopped(StopReason reason, std::uint64_t t)
{
    result_.Kind = PatternKind::Unsettled;
    result_.Stopped = reason;
    result_.Generations = t;
    for (const Flown& flown : flown_)
        result_.Escapes.push_back(flown.Info);
    return result_;
}

}  // namespace

Identity Identify(std::span<const Cell> cells, const Rule& rule, const IdentifyLimits& limits, std::stop_token stop)
{
    return Run(rule, limits, std::move(stop)).Go(cells);
}

}  // namespace life
