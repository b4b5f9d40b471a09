#pragma once
// Decoding Life 1.05 text into cells.

#include "document/Pattern.h"

#include <optional>
#include <string>

class TTextReader;

// The pattern of the file; nothing when the file is missing. EInOutError when the file cannot
// be opened, read or closed, TPatternTooLarge when its cells need more than `memoryLimit` bytes.
std::optional<TPattern> ReadLife105(const std::string& fileName, std::size_t memoryLimit = kPatternMemoryLimit);

// The decoding pass: every line of the open file.
TPattern DecodeLife105(TTextReader& file, std::size_t memoryLimit = kPatternMemoryLimit);
