#include "life/AutoUniverse.h"

namespace life {

AutoUniverse::AutoUniverse() = default;

void AutoUniverse::Load(std::span<const Cell> cells)
{
    tiles_.Load(cells);
    quad_.Clear();
    active_ = Engine::Tiles;
    base_ = 0;
}

void AutoUniverse::Load(const QuadPattern& pattern)
{
    quad_.Load(pattern);
    tiles_.Clear();
    active_ = Engine::Quadtree;
    base_ = 0;
}

void AutoUniverse::Clear()
{
    tiles_.Clear();
    quad_.Clear();
    active_ = Engine::Tiles;
    base_ = 0;
}

void AutoUniverse::SetRule(const Rule& rule)
{
    // A rule the quadtree does not run keeps the cells on the tiles.
    if (!QuadUniverse::Runs(rule))
        UseEngine(Engine::Tiles);
    tiles_.SetRule(rule);
    if (QuadUniverse::Runs(rule))
        quad_.SetRule(rule);
}

void AutoUniverse::SetMemoryBudget(std::size_t bytes)
{
    tiles_.SetMemoryBudget(bytes);
    quad_.SetMemoryBudget(bytes);
}

EngineFacts AutoUniverse::Facts(std::uint64_t generations) const
{
    EngineFacts facts;
    facts.Current = active_;
    facts.Generations = generations;
    if (active_ == Engine::Tiles) {
        facts.Population = tiles_.Population();
    } else {
        facts.Population = quad_.Population();
        facts.InPlane = quad_.InWindow();
        facts.DistinctNodes = quad_.DistinctNodes();
    }
    return facts;
}

void AutoUniverse::UseEngine(Engine engine)
{
    if (engine == active_)
        return;
    if (engine == Engine::Quadtree) {
        // The quadtree's own refusal, should it not run the rule.
        quad_.SetRule(tiles_.CurrentRule());
        quad_.Load(tiles_.LiveCells());
        base_ += tiles_.Generation();
        tiles_.Clear();
    } else {
        if (!quad_.InWindow())
            throw PatternTooLarge(TooLargeMessage(GenerationText(), tiles_.MemoryBudget()));
        tiles_.Load(quad_.LiveCells());
        base_ += quad_.WideGeneration();
        quad_.Clear();
    }
    active_ = engine;
}

Engine AutoUniverse::EngineFor(std::uint64_t count) const
{
    // A pattern across the tiles' seam would fall apart on the quadtree's plane, so it stays.
    const Rect box = active_ == Engine::Tiles ? tiles_.BoundingBox() : Rect{};
    if (!QuadUniverse::Runs(tiles_.CurrentRule()) || box.Width > INT32_MAX || box.Height > INT32_MAX)
        return active_;
    return forced_ ? *forced_ : ChooseEngine(Facts(count));
}

void AutoUniverse::Step(std::uint64_t count, std::uint64_t horizon)
{
    if (const Engine engine = EngineFor(horizon); engine != active_) {
        try {
            UseEngine(engine);
        } catch (const PatternTooLarge&) {
            // Too many for the tiles' budget: the quadtree keeps them. The other way round the
            // quadtree's load throws, and so does the step.
            if (active_ == Engine::Tiles)
                throw;
        }
    }
    if (active_ == Engine::Tiles)
        tiles_.Step(count);
    else
        quad_.Step(count);
}

UInt128 AutoUniverse::WideGeneration() const
{
    return base_ + (active_ == Engine::Tiles ? UInt128{tiles_.Generation()} : quad_.WideGeneration());
}

std::uint64_t AutoUniverse::Population() const
{
    return active_ == Engine::Tiles ? tiles_.Population() : quad_.Population();
}

std::string AutoUniverse::PopulationText() const
{
    return active_ == Engine::Tiles ? std::to_string(tiles_.Population()) : quad_.PopulationText();
}

bool AutoUniverse::Empty() const
{
    return active_ == Engine::Tiles ? tiles_.Empty() : quad_.Empty();
}

Rect AutoUniverse::BoundingBox() const
{
    return active_ == Engine::Tiles ? tiles_.BoundingBox() : quad_.BoundingBox();
}

void AutoUniverse::ReadRect(const Rect& area, CellRows& rows) const
{
    if (active_ == Engine::Tiles)
        tiles_.ReadRect(area, rows);
    else
        quad_.ReadRect(area, rows);
}

std::vector<Cell> AutoUniverse::LiveCells() const
{
    return active_ == Engine::Tiles ? tiles_.LiveCells() : quad_.LiveCells();
}

AutoUniverse::Snapshot AutoUniverse::Save() const
{
    Snapshot snapshot;
    snapshot.engine_ = active_;
    snapshot.base_ = base_;
    if (active_ == Engine::Tiles)
        snapshot.tiles_ = tiles_.Save();
    else
        snapshot.quad_ = quad_.Save();
    return snapshot;
}

void AutoUniverse::Restore(const Snapshot& snapshot)
{
    if (snapshot.engine_ == Engine::Tiles) {
        tiles_.Restore(snapshot.tiles_);
        quad_.Clear();
    } else {
        quad_.Restore(snapshot.quad_);
        tiles_.Clear();
    }
    active_ = snapshot.engine_;
    base_ = snapshot.base_;
}

}  // namespace life
