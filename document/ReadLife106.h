#pragma once
// Decoding Life 1.06 text (the coordinate lines below its "#Life 1.06" line) into cells.

#include "document/Pattern.h"

#include <optional>
#include <string>

class TTextReader;

// The pattern of the file; nothing when the file is missing. EInOutError when the file cannot
// be opened, read or closed, TPatternTooLarge when its cells need more than `memoryLimit` bytes.
std::optional<TPattern> ReadLife106(const std::string& fileName, std::size_t memoryLimit = kPatternMemoryLimit);

// The decoding pass: every line of the open file.
TPattern DecodeLife106(TTextReader& file, std::size_t memoryLimit = kPatternMemoryLimit);
