#pragma once
// The universe of the multi-state rule families (StateRule.h): Generations rules, LifeHistory and
// Larger than Life, stepped by whole generations, on the unbounded plane or the rule's bounded
// grid. Its members are the two-state Universe's, with cells that have states.
//
// The plane: cell coordinates are 32-bit signed integers, and the universe holds a dense area
// around the pattern (StateArea.h): a pattern that would reach the coordinates' limits, or need
// more memory than the budget allows, throws PatternTooLarge. A bounded grid of width w and
// height h holds the cells from (-(w / 2), -(h / 2)); cells loaded beyond it are dropped.
//
// Population counts every cell not in state 0: dying Generations cells, LifeHistory's history,
// marks and boundary cells too, as Golly counts them.
//
// Threads: as the two-state Universe, one thread at a time may call the non-const members, and the
// const ones may run on several at once while no non-const member runs. A step runs on the
// calling thread alone, with the instruction set that Kernel.h chose.

#include "life/StateCell.h"
#include "life/StateRule.h"
#include "life/Universe.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace life {

// The states of a rectangle's cells, row by row from the top, each row from the west: the cell
// in column Area.Left + i of row Area.Top + r is States[r * Area.Width + i].
struct StateRows {
    Rect Area;
    std::vector<std::uint8_t> States;

    std::uint8_t At(std::int64_t column, std::int64_t row) const
    {
        return States[static_cast<std::size_t>(row * Area.Width + column)];
    }
};

class StateEngine;

class StateUniverse {
public:
    static constexpr std::size_t DefaultMemoryBudget = std::size_t{1} << 30;

    // Brian's Brain on the unbounded plane, empty.
    StateUniverse();
    ~StateUniverse();
    StateUniverse(const StateUniverse&) = delete;
    StateUniverse& operator=(const StateUniverse&) = delete;

    // Replaces everything with the cells (in any order; of repeats, the last counts, and state 0
    // leaves the place empty) at generation 0. Throws RuleError, leaving the universe as it
    // was, for a state the rule does not have, and PatternTooLarge for cells that need more than
    // the memory budget.
    void Load(std::span<const StateCell> cells);
    void Clear();

    const StateRule& CurrentRule() const { return rule_; }
    // The cells stay, with their generation; those in states the new rule does not have, or
    // beyond its bounded grid, are dropped. Throws PatternTooLarge as Load does, leaving the
    // universe as it was.
    void SetRule(const StateRule& rule);

    // Advances by `count` generations. Throws PatternTooLarge when the pattern outgrows the
    // memory budget; the universe then holds the last generation that fitted. An empty universe
    // whose rule gives no birth from nothing goes any number of generations ahead at once.
    void Step(std::uint64_t count = 1);

    std::uint64_t Generation() const { return generation_; }
    std::uint64_t Population() const;
    bool Empty() const { return BoundingBox().Width == 0; }
    // The smallest rectangle holding every cell not in state 0; Width 0 when there is none.
    Rect BoundingBox() const;
    // The states of the rectangle's cells; `rows` keeps its buffer from one call to the next.
    void ReadRect(const Rect& area, StateRows& rows) const;
    // Every cell not in state 0, row by row from the top, each row from the west.
    std::vector<StateCell> LiveCells() const;

    // A copy of the current generation to come back to, with its generation number.
    class Snapshot;
    Snapshot Save() const;
    // Back to a saved generation; the rule stays the current one (cells it cannot hold are
    // dropped as SetRule drops them).
    void Restore(const Snapshot& snapshot);

    void SetMemoryBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t MemoryBudget() const { return budget_; }
    std::size_t MemoryUsed() const;

private:
    StateRule rule_;
    std::uint64_t generation_ = 0;
    std::size_t budget_ = DefaultMemoryBudget;
    std::unique_ptr<StateEngine> engine_;
};

class StateUniverse::Snapshot {
public:
    Snapshot() = default;
    std::uint64_t Generation() const { return generation_; }

private:
    friend class StateUniverse;
    std::uint64_t generation_ = 0;
    std::vector<StateCell> cells_;
};

}  // namespace life
