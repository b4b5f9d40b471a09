#pragma once
// TBoardRun: a chunk's pattern run in an unbounded universe under the chunk's rule, with no
// widget in sight. It starts from the cells the chunk's record holds, steps, goes back to its
// start, reads the cells of any rectangle and copies itself out as RLE. The window's living
// board drives one from the threads of a pool, the exporter and the tests drive one directly.
//
// The universes of all runs share one memory budget: a run may grow into what the others leave
// of it, and a step that would pass it stops with the universe's message.
//
// Threads: one thread at a time may use a run; different runs are independent.

#include "document/BoardRule.h"
#include "life/Universe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class TBoardRun {
public:
    // The memory all runs together may take for their universes.
    static constexpr std::size_t kUniverseBudget = life::Universe::DefaultMemoryBudget;

    // Loads `start` at generation 0 under `rule`, or under Conway's Life when the rule cannot be
    // run (such a run is only ever copied out, never stepped). Throws life::PatternTooLarge when
    // the cells need more than the budget leaves.
    TBoardRun(std::span<const life::Cell> start, const TBoardRule& rule);
    ~TBoardRun();
    TBoardRun(const TBoardRun&) = delete;
    TBoardRun& operator=(const TBoardRun&) = delete;

    // Advances by `generations` at once. Throws life::PatternTooLarge when the pattern outgrows
    // the budget; the run then holds the last generation that fitted.
    void Step(std::uint64_t generations);
    // Advances one generation at a time until `generations` are done, the deadline has passed or
    // `cancel` is set, whichever comes first; throws as Step does.
    void StepUntil(std::uint64_t generations, std::chrono::steady_clock::time_point deadline,
                   const std::atomic<bool>& cancel);
    // Back to generation 0 and the start cells.
    void Reset();

    std::uint64_t Generation() const { return FUniverse.Generation(); }
    std::uint64_t Population() const { return FUniverse.Population(); }
    // The live cells of `area` in the current generation.
    life::CellRows Cells(const life::Rect& area) const;
    // The current generation of the whole universe as RLE, with the chunk's own rule text when
    // that rule cannot be run here: it may well run elsewhere.
    std::string Rle() const;

private:
    void LimitMemory();
    void CountMemory();

    const TBoardRule FRule;
    life::Universe FUniverse;
    life::Universe::Snapshot FStart;
    std::size_t FMemoryCounted = 0;   // what this universe counts against the shared budget
};
