#pragma once
// Decoding macrocell text (the lines below its "[M2]" line) into cells.

#include "document/Pattern.h"

#include <optional>
#include <string>

class TTextReader;

// The pattern of the file; nothing when the file is missing. EInOutError when the file cannot
// be opened, read or closed, TPatternTooLarge when the pattern is too large to hold: wider or
// taller than a board can be, of more than kMostMacrocellCells cells, or needing more than
// `memoryLimit` bytes.
std::optional<TPattern> ReadMacrocell(const std::string& fileName, std::size_t memoryLimit = kPatternMemoryLimit);

// The decoding pass: every line of the open file.
TPattern DecodeMacrocell(TTextReader& file, std::size_t memoryLimit = kPatternMemoryLimit);

// The most cells a macrocell pattern may have: a few lines can describe a square of 2^60 cells.
constexpr std::uint64_t kMostMacrocellCells = std::uint64_t{1} << 28;
