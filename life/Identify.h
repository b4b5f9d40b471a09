#pragma once
// What a pattern is: runs a copy of it in a universe of its own, within bounds of generations,
// time and memory, and says whether it is empty, a still life, an oscillator or a spaceship,
// whether it dies or settles, whether it is a gun or a puffer, or that it is still changing when
// the bounds run out.
//
// Periods are found from a hash of each generation's cells taken relative to its box's corner
// (CellHash.h): when one comes round again, the generation a period on is compared with it cell
// by cell, which proves the period, since the run is the same from equal generations on. The
// first generation of the cycle is the earliest from which the hashes, a period apart, match.
//
// Spaceships that fly clear, such as a methuselah's gliders, are taken out of the copy: an
// island (Islands.h) that is a spaceship by a run of its own (Spaceships.h), lying more than
// ClearMargin cells outside the box of everything else and moving away from it, can never come
// back to it as long as the rest stays in its box. What is left then settles, or, when ships
// keep flying off within a period, it is a gun (staying put) or a rake (moving). The generation
// at which a pattern settles counts the escaping ships out from the moment they exist: their
// cells, traced back along their flight, are taken out of the hashes of earlier generations too.
//
// A puffer leaves debris behind, so it never comes round again as a whole; its front does
// (Fronts.h): a front that comes back a period on, moved, while cells pile up behind it, is a
// puffer's engine, and the puffer's period is the multiple of it after which its newest debris
// comes back too.
//
// Threads: Identify runs on the calling thread and shares nothing, so several may run at once;
// another thread stops it through the stop token.

#include "life/Rule.h"
#include "life/Universe.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace life {

enum class PatternKind {
    Empty,        // no cells at all
    StillLife,    // period 1 from generation 0
    Oscillator,   // period > 1 from generation 0, staying put
    Spaceship,    // periodic from generation 0, moving
    Settles,      // periodic from SettlesAt on, apart from ships that fly off
    Dies,         // no cells from DiesAt on
    Gun,          // stays put and sends ships off every period
    Puffer,       // moves and leaves debris behind, or ships (a rake)
    Unsettled,    // still changing when a bound ran out (Stopped says which)
};

enum class StopReason { None, Generations, Time, Cancelled, Memory };

struct IdentifyLimits {
    std::uint64_t Generations = 50000;
    std::chrono::milliseconds Time{5000};
    std::size_t MemoryBudget = std::size_t{256} << 20;
};

// A spaceship that flew clear and was taken out of the copy.
struct Escape {
    std::string Name;              // "glider", or e.g. "c/3 orthogonal spaceship"
    std::uint64_t Generation = 0;  // when it was taken out
    std::uint64_t Period = 0;
    std::int64_t Dx = 0;           // displacement per period
    std::int64_t Dy = 0;
};

struct Identity {
    PatternKind Kind = PatternKind::Unsettled;
    // The period of what repeats (the whole pattern, what is left after the ships flew off, a
    // gun, a puffer's front), with its displacement per period and speed ("c/4 diagonal",
    // empty when it stays put).
    std::uint64_t Period = 0;
    std::int64_t Dx = 0;
    std::int64_t Dy = 0;
    std::string Speed;
    std::uint64_t SettlesAt = 0;   // Settles: the first generation of the periodic remainder
    std::uint64_t DiesAt = 0;      // Dies: the first generation without cells
    // Over one period of what repeats: the smallest box holding it in every generation (for
    // something moving, the box of one generation), its least and greatest population, and
    // its heat, the cells that change from one generation to the next on average.
    Rect Box;
    std::uint64_t PopulationMin = 0;
    std::uint64_t PopulationMax = 0;
    double Heat = 0;
    std::string Rule;              // the rule it ran under, "B3/S23"
    std::string Emits;             // Gun, Puffer: "gliders", "debris", "gliders and debris"
    std::vector<Escape> Escapes;   // the ships taken out, in order
    std::uint64_t Generations = 0; // how far the copy ran
    StopReason Stopped = StopReason::None;
};

// Spaceships are taken out once more than this many cells lie between them and the rest's box.
inline constexpr std::int64_t ClearMargin = 10;

// Identifies the pattern of `cells` (in any order, repeats allowed) under `rule`.
Identity Identify(std::span<const Cell> cells, const Rule& rule, const IdentifyLimits& limits = {},
                  std::stop_token stop = {});

// One line for a caption: "Still life", "Oscillator, period 15", "Spaceship, c/4 diagonal,
// period 4", "Settles at generation 1103 into period 2", "Dies at generation 130", "Gun,
// period 30, emits gliders", "Puffer, c/2 orthogonal, period 140", "Unsettled after 50000
// generations".
std::string Describe(const Identity& identity);

}  // namespace life
