#include "life/StateUniverse.h"

#include "life/LargerThanLifeEngine.h"
#include "life/PlaneEngine.h"
#include "life/Rule.h"
#include "life/StateEngine.h"

#include <string>
#include <utility>

namespace life {

namespace {

std::unique_ptr<StateEngine> MakeEngine(const StateRule& rule)
{
    struct Make {
        std::unique_ptr<StateEngine> operator()(const GenerationsRule& r) const { return std::make_unique<PlaneEngine>(r); }
        std::unique_ptr<StateEngine> operator()(const LifeHistoryRule& r) const { return std::make_unique<PlaneEngine>(r); }
        std::unique_ptr<StateEngine> operator()(const LargerThanLifeRule& r) const
        {
            return std::make_unique<LargerThanLifeEngine>(r);
        }
    };
    return std::visit(Make{}, rule);
}

bool InGrid(const BoundedGrid& grid, const StateCell& cell)
{
    if (!grid.Bounded())
        return true;
    const auto inside = [](std::int64_t value, std::int64_t first, std::uint32_t size) {
        return size == 0 || (value >= first && value < first + size);
    };
    return inside(cell.X, grid.Left(), grid.Width) && inside(cell.Y, grid.Top(), grid.Height);
}

// The cells that the rule can hold: in a state it has, within its grid.
std::vector<StateCell> Keepable(std::span<const StateCell> cells, const StateRule& rule)
{
    const int states = StateCount(rule);
    const BoundedGrid& grid = GridOf(rule);
    std::vector<StateCell> kept;
    kept.reserve(cells.size());
    for (const StateCell& cell : cells)
        if (cell.State < states && InGrid(grid, cell))
            kept.push_back(cell);
    return kept;
}

}  // namespace

StateUniverse::StateUniverse()
    : rule_(BriansBrainRule), engine_(MakeEngine(rule_))
{
    engine_->Load({}, budget_);
}

StateUniverse::~StateUniverse() = default;

void StateUniverse::Load(std::span<const StateCell> cells)
{
    const int states = StateCount(rule_);
    for (const StateCell& cell : cells)
        if (cell.State >= states)
            throw RuleError("The pattern has a cell in state " + std::to_string(cell.State) + ", which the rule " +
                            StateRuleText(rule_) + " does not have (its states are 0 to " +
                            std::to_string(states - 1) + ").");
    std::unique_ptr<StateEngine> engine = MakeEngine(rule_);
    engine->Load(Keepable(cells, rule_), budget_);
    engine_ = std::move(engine);
    generation_ = 0;
}

void StateUniverse::Clear()
{
    Load({});
}

void StateUniverse::SetRule(const StateRule& rule)
{
    std::unique_ptr<StateEngine> engine = MakeEngine(rule);
    engine->Load(Keepable(LiveCells(), rule), budget_);
    engine_ = std::move(engine);
    rule_ = rule;
}

void StateUniverse::Step(std::uint64_t count)
{
    for (std::uint64_t done = 0; done < count; ++done) {
        if (engine_->Settled()) {
            generation_ += count - done;
            return;
        }
        engine_->Step(budget_);
        ++generation_;
    }
}

std::uint64_t StateUniverse::Population() const
{
    return engine_->Population();
}

Rect StateUniverse::BoundingBox() const
{
    return engine_->BoundingBox();
}

void StateUniverse::ReadRect(const Rect& area, StateRows& rows) const
{
    rows.Area = area;
    const auto width = static_cast<std::size_t>(area.Width);
    rows.States.resize(width * static_cast<std::size_t>(area.Height));
    for (std::int64_t row = 0; row < area.Height; ++row)
        engine_->ReadRow(area.Left, std::int64_t{area.Top} + row, width, rows.States.data() + row * area.Width);
}

std::vector<StateCell> StateUniverse::LiveCells() const
{
    std::vector<StateCell> cells;
    const Rect box = BoundingBox();
    std::vector<std::uint8_t> states(static_cast<std::size_t>(box.Width));
    for (std::int64_t row = 0; row < box.Height; ++row) {
        const std::int64_t y = std::int64_t{box.Top} + row;
        engine_->ReadRow(box.Left, y, states.size(), states.data());
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i] != 0)
                cells.push_back({static_cast<std::int32_t>(box.Left + static_cast<std::int64_t>(i)),
                                 static_cast<std::int32_t>(y), states[i]});
    }
    return cells;
}

StateUniverse::Snapshot StateUniverse::Save() const
{
    Snapshot snapshot;
    snapshot.generation_ = generation_;
    snapshot.cells_ = LiveCells();
    return snapshot;
}

void StateUniverse::Restore(const Snapshot& snapshot)
{
    std::unique_ptr<StateEngine> engine = MakeEngine(rule_);
    engine->Load(Keepable(snapshot.cells_, rule_), budget_);
    engine_ = std::move(engine);
    generation_ = snapshot.generation_;
}

std::size_t StateUniverse::MemoryUsed() const
{
    return engine_->MemoryUsed();
}

}  // namespace life
