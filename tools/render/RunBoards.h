#pragma once
// Runs every board of the shown document a number of generations, as a user running each board
// would, before the exporter writes what the window shows.

#include <cstdint>
#include <string>
#include <vector>

// One message for each board that could not run them all: its rule cannot be run, or it outgrew
// its memory; such a board shows the generation it reached.
std::vector<std::string> RunBoards(std::uint64_t generations);
