#pragma once
// What StateUniverse asks of the engine of a rule family. An engine holds the cells of a dense
// area of the plane (StateArea.h) that follows the pattern, or the rule's bounded grid, and
// steps one generation at a time.

#include "life/StateCell.h"
#include "life/Universe.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace life {

class StateEngine {
public:
    virtual ~StateEngine() = default;

    // Replaces everything with the cells, whose states the rule has and which lie in its grid; of
    // repeats the last counts, and state 0 leaves the place empty.
    // Throws PatternTooLarge, leaving the engine as it was, when they need more than `budget`.
    virtual void Load(std::span<const StateCell> cells, std::size_t budget) = 0;
    // One generation on. Throws PatternTooLarge, leaving the engine as it was, when the next
    // generation needs more than `budget` bytes.
    virtual void Step(std::size_t budget) = 0;
    // True when no step can change anything: no cell is in a state but 0, and 0 gives no birth.
    virtual bool Settled() const = 0;

    virtual std::uint64_t Population() const = 0;
    // The smallest rectangle holding every cell not in state 0; Width 0 when there is none.
    virtual Rect BoundingBox() const = 0;
    // The states of `count` cells of row `y` from column `x` on, one byte each.
    virtual void ReadRow(std::int64_t x, std::int64_t y, std::size_t count, std::uint8_t* states) const = 0;
    virtual std::size_t MemoryUsed() const = 0;
};

}  // namespace life
