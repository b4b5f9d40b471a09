#pragma once
// TBoardRun: a chunk's pattern run under the chunk's rule, with no widget in sight. It starts
// from the cells the chunk's record holds, steps, goes back to its start, reads the cells of any
// rectangle and copies itself out as RLE or macrocell. The window's living board drives one from
// the threads of a pool, the exporter and the tests drive one directly.
//
// The engines: a two-state rule runs on life::AutoUniverse, on the tiles while the pattern is
// small or chaotic and on the quadtree when that is faster (life/EngineChoice.h), or on the one
// engine forced; a rule of more states runs on life::StateUniverse. Generations and populations
// are exact however large the quadtree lets them grow (the Wide... and ...Text members); the
// 64-bit ones stop at UINT64_MAX.
//
// The universes of all runs share one memory budget: a run may grow into what the others leave
// of it, and a step that would pass it stops with the universe's message.
//
// Threads: one thread at a time may use a run; different runs are independent.

#include "document/BoardRule.h"
#include "life/AutoUniverse.h"
#include "life/StateUniverse.h"
#include "life/Wide.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class TBoardCamera;

// The engine that holds a run's current generation.
enum class TBoardEngine { Tiles, Quadtree, States };

// "tiles", "quadtree" or "states", as the exporter's JSON names them.
const char* BoardEngineName(TBoardEngine engine);

class TBoardRun {
public:
    // The memory all runs together may take for their universes.
    static constexpr std::size_t kUniverseBudget = life::Universe::DefaultMemoryBudget;

    // Loads `start` (cells of state 1) and `states` (cells of higher states, for a rule that has
    // them) at generation 0 under `rule`, or under Conway's Life when the rule cannot be run (such
    // a run is only ever copied out, never stepped). Throws life::PatternTooLarge when the cells
    // need more than the budget leaves, and life::RuleError for a state the rule does not have.
    TBoardRun(std::span<const life::Cell> start, const TBoardRule& rule);
    TBoardRun(std::span<const life::Cell> start, std::span<const life::StateCell> states, const TBoardRule& rule);
    ~TBoardRun();
    TBoardRun(const TBoardRun&) = delete;
    TBoardRun& operator=(const TBoardRun&) = delete;

    // Keeps a two-state run's steps on one engine from now on (as AutoUniverse::ForceEngine:
    // a rule the quadtree does not run stays on the tiles), or leaves them to the choice again.
    // A run of more states has one engine and ignores it.
    void ForceEngine(std::optional<life::Engine> engine);
    TBoardEngine Engine() const;
    // The engine a step of `generations` would choose for a two-state run (the forced one, if
    // any); nothing for a run of more states. A caller that runs a long count in slices forces
    // this engine for them, so that each slice does not choose for itself alone.
    std::optional<life::Engine> EngineFor(std::uint64_t generations) const;
    // Whether the quadtree runs the run's rule.
    bool QuadtreeRuns() const;

    // Advances by `generations` at once. Throws life::PatternTooLarge when the pattern outgrows
    // the budget; the run then holds the last generation that fitted.
    void Step(std::uint64_t generations);
    // The same on the engine that a run of `horizon` generations would be chosen (AutoUniverse).
    void Step(std::uint64_t generations, std::uint64_t horizon);
    // Advances `stride` generations at a time until `generations` are done, the deadline has
    // passed, `cancel` is set or, while watching, the pattern is found to repeat, whichever comes
    // first; gives the generations stepped. Throws as Step does.
    std::uint64_t StepUntil(std::uint64_t generations, std::chrono::steady_clock::time_point deadline,
                   const std::atomic<bool>& cancel, std::uint64_t stride = 1);
    // Advances by `generations` in pieces that each take about kPieceTime: the first piece is one
    // generation, and each next one twice the last while they take less, half of it while they
    // take more, so that the quadtree soon goes ahead by huge powers of two and a long run can
    // still be cancelled between pieces; the engine is the one chosen for the whole run. `done` counts the generations stepped as they go, for a
    // progress bar on another thread; gives them too. Throws as Step does.
    static constexpr std::chrono::milliseconds kPieceTime{40};
    std::uint64_t StepInPieces(std::uint64_t generations, const std::atomic<bool>& cancel,
                               std::atomic<std::uint64_t>& done);
    // Back to generation 0 and the start cells.
    void Reset();

    // While watching, StepUntil hashes every generation it reaches and stops at one that it
    // reached before within the last kWatchedSteps steps: the pattern then repeats for ever, every
    // Period() generations. Turning the watch on or off forgets what it saw.
    static constexpr std::size_t kWatchedSteps = 64;
    void Watch(bool on);
    bool Watching() const { return FWatching; }
    // The period the watch found in the last StepUntil, or 0.
    std::uint64_t Period() const { return FPeriod; }
    // For a pattern that repeats every `period` generations: counts the current generation as
    // `generations` earlier, or goes `generations` ahead by stepping only what is left over after
    // whole periods and counting the rest.
    void CountBack(std::uint64_t generations);
    void Leap(std::uint64_t generations, std::uint64_t period);

    std::uint64_t Generation() const { return life::Saturated64(WideGeneration()); }
    life::UInt128 WideGeneration() const;
    std::string GenerationText() const { return life::DecimalText(WideGeneration()); }
    // Every cell not in state 0, as Golly counts a population.
    std::uint64_t Population() const { return life::Saturated64(WidePopulation()); }
    life::UInt128 WidePopulation() const;
    std::string PopulationText() const { return life::DecimalText(WidePopulation()); }

    // The states the run's cells have: 2 for a two-state rule.
    int StateCount() const { return FRule.StateCount(); }
    life::Rect BoundingBox() const;
    // The cells of `area` not in state 0 in the current generation; how many there are, and each
    // of them row by row, each row from the left. Any area can be asked for: the tiles' are read
    // in bands, the quadtree's through its tree.
    life::CellRows Cells(const life::Rect& area) const;
    std::uint64_t CountCells(const life::Rect& area) const;
    void ForEachCell(const life::Rect& area, const std::function<void(std::int32_t, std::int32_t)>& visit) const;
    // The state of every cell of `area`, for drawing states (a two-state run's cells are 0 and 1);
    // the area is one meant to be drawn: it takes a byte a cell.
    void ReadStates(const life::Rect& area, life::StateRows& rows) const;
    // What the camera's stage shows of the current generation, kept in `rows`: at a cell a pixel
    // or more, the cells of camera.Cells(); zoomed out, one bit per pixel of the stage, set where
    // any cell under the pixel lives.
    void ReadView(const TBoardCamera& camera, life::CellRows& rows) const;
    // The current generation of the whole universe as RLE, with the chunk's own rule text when
    // that rule cannot be run here: it may well run elsewhere. Multi-state cells are written in
    // the letters of Golly's RLE (A for state 1, B for 2, ...).
    std::string Rle() const;
    // The same as a two-state macrocell file (Macrocell.h), as large as the pattern's distinct
    // parts however many cells it has; nothing for a run of more states.
    std::optional<std::string> Macrocell() const;

private:
    void LimitMemory();
    void CountMemory();
    std::size_t MemoryUsed() const;
    void SetBudget(std::size_t bytes);
    void StepEngine(std::uint64_t generations, std::uint64_t horizon);
    std::uint64_t Hash() const;
    // On a bounded grid the universe holds the pattern where Golly places it on the grid; the
    // run's own coordinates stay the board's. These move a rectangle onto the universe's plane
    // and read it there.
    life::Rect OnPlane(const life::Rect& area) const;
    void ReadPlane(const life::Rect& area, life::CellRows& rows) const;

    const TBoardRule FRule;
    life::AutoUniverse FUniverse;
    // The universe of a rule of more states; null for a two-state rule.
    std::unique_ptr<life::StateUniverse> FStates;
    std::int32_t FShiftX = 0;   // the universe's column of the board's column 0
    std::int32_t FShiftY = 0;
    life::AutoUniverse::Snapshot FStart;
    life::StateUniverse::Snapshot FStatesStart;
    std::size_t FMemoryCounted = 0;   // what this universe counts against the shared budget
    // Generations counted without being stepped (modulo 2^64, so that counting back works too).
    std::uint64_t FCounted = 0;

    struct TSeen {
        std::uint64_t Generation;
        std::uint64_t Hash;
    };
    bool FWatching = false;
    std::array<TSeen, kWatchedSteps> FSeen{};
    std::size_t FSeenCount = 0;
    std::uint64_t FPeriod = 0;
    bool Repeats();
    template <class Visit>
    void ForEachBand(const life::Rect& area, Visit&& visit) const;
};
