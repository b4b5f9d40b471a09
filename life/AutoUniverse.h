#pragma once
// A universe that runs each step on the engine ChooseEngine picks (EngineChoice.h): the tiles or
// the quadtree, moving the cells from one to the other when the choice changes. Its calls are
// those of life::Universe, with the quadtree's exact generation and population texts beside
// them.
//
// Moving the cells: the current generation's live cells, listed by the one and loaded into the
// other (some 40 ms each way for a 1024 x 1024 soup), the generation number carried over; the
// engine left behind is emptied. The tiles' plane is a torus and the quadtree's is not: a
// pattern that comes to lie across the tiles' seam stays on the tiles, and a pattern that has
// left the 32-bit plane on the quadtree stays there (the 32-bit calls then see the part inside,
// see QuadUniverse.h).

#include "life/EngineChoice.h"
#include "life/QuadUniverse.h"
#include "life/Universe.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace life {

class AutoUniverse {
public:
    AutoUniverse();

    // Cells go to the tiles; a quadtree pattern (a macrocell file's) to the quadtree, with its
    // generation. Either throws PatternTooLarge as that engine does, leaving things as they were.
    void Load(std::span<const Cell> cells);
    void Load(const QuadPattern& pattern);
    void Clear();

    const Rule& CurrentRule() const { return tiles_.CurrentRule(); }
    void SetRule(const Rule& rule);

    // Advances by `count` generations on the engine chosen for it, or on the one chosen for a
    // run of `horizon` generations, for a caller that goes on by many such steps (a run as fast
    // as it goes, a jump made in pieces).
    void Step(std::uint64_t count = 1) { Step(count, count); }
    void Step(std::uint64_t count, std::uint64_t horizon);
    // The engine a step of `count` generations would run on (before a move that may not fit).
    Engine EngineFor(std::uint64_t count) const;
    Engine ActiveEngine() const { return active_; }
    // Runs every step from now on on `engine` in place of the choice, as far as it can: a rule
    // the quadtree does not run stays on the tiles, and a pattern that does not fit the tiles
    // (outside the 32-bit plane, or past the budget) stays on the quadtree. Nothing goes back to
    // the choice.
    void ForceEngine(std::optional<Engine> engine) { forced_ = engine; }
    std::optional<Engine> ForcedEngine() const { return forced_; }
    // Moves the cells to the engine asked for, if they are not there. Throws PatternTooLarge
    // when they do not fit the tiles (outside the 32-bit plane, or past the budget).
    void UseEngine(Engine engine);
    // The engine that holds the cells (the one ActiveEngine names), e.g. for WriteRle and
    // WriteMacrocell after UseEngine.
    const Universe& Tiles() const { return tiles_; }
    const QuadUniverse& Quadtree() const { return quad_; }

    std::uint64_t Generation() const { return Saturated64(WideGeneration()); }
    UInt128 WideGeneration() const;
    std::string GenerationText() const { return DecimalText(WideGeneration()); }
    std::uint64_t Population() const;
    std::string PopulationText() const;
    bool Empty() const;
    Rect BoundingBox() const;
    void ReadRect(const Rect& area, CellRows& rows) const;
    std::vector<Cell> LiveCells() const;

    class Snapshot;
    Snapshot Save() const;
    void Restore(const Snapshot& snapshot);

    // For each engine alike.
    void SetMemoryBudget(std::size_t bytes);
    std::size_t MemoryBudget() const { return tiles_.MemoryBudget(); }
    std::size_t MemoryUsed() const { return tiles_.MemoryUsed() + quad_.MemoryUsed(); }
    void SetThreadCount(unsigned count) { tiles_.SetThreadCount(count); }

private:
    EngineFacts Facts(std::uint64_t generations) const;

    Universe tiles_;
    QuadUniverse quad_;
    Engine active_ = Engine::Tiles;
    std::optional<Engine> forced_;
    UInt128 base_ = 0;   // the generation at which the active engine's count began
};

class AutoUniverse::Snapshot {
public:
    Snapshot() = default;
    std::uint64_t Generation() const { return Saturated64(base_ + (engine_ == Engine::Tiles ? tiles_.Generation() : quad_.Generation)); }

private:
    friend class AutoUniverse;
    Engine engine_ = Engine::Tiles;
    UInt128 base_ = 0;
    Universe::Snapshot tiles_;
    QuadUniverse::Snapshot quad_;
};

}  // namespace life
