#pragma once
// Runs every board of the shown document a number of generations, as a user running each board
// would, before the exporter writes what the window shows.

#include "life/EngineChoice.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Told now and then how far the running has come: chunk `chunk` of `chunks` is at generation
// `generation` of `generations`.
using TRunProgress = std::function<void(int chunk, int chunks, std::uint64_t generation, std::uint64_t generations)>;

struct TBoardsRun {
    // One message for each board that could not run them all: its rule cannot be run, or it
    // outgrew its memory; such a board shows the generation it reached.
    std::vector<std::string> Stopped;
    // Whether the deadline stopped the running, and where.
    bool TimedOut = false;
    std::string TimeLimitNote;
    // One note for each board that ran on another engine than the one asked for, as its rule
    // has it; such a board ran all the same.
    std::vector<std::string> OtherEngine;
};

// Runs the boards one after another until each has run `generations` or the deadline has
// passed: the board then running shows the generation it reached, the boards after it their
// start. With `engine`, every two-state board runs on that engine where it runs the board's rule.
TBoardsRun RunBoards(std::uint64_t generations, std::optional<std::chrono::steady_clock::time_point> deadline,
                     const TRunProgress& progress, std::optional<life::Engine> engine = std::nullopt);
