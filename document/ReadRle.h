#pragma once
// Decoding RLE text into cells.

#include "document/Pattern.h"

#include <optional>
#include <string>

class TTextReader;

// The pattern of the file; nothing when the file is missing. EInOutError when the file cannot
// be opened, read or closed, TPatternTooLarge when its cells need more than `memoryLimit` bytes.
std::optional<TPattern> ReadRle(const std::string& fileName, std::size_t memoryLimit = kPatternMemoryLimit);
// The same for headed RLE, the body below a size line, which also reads the multi-state alphabet.
std::optional<TPattern> ReadHeadedRle(const std::string& fileName, std::size_t memoryLimit = kPatternMemoryLimit);

// The decoding passes: every line of the open file.
TPattern DecodeRle(TTextReader& file, std::size_t memoryLimit = kPatternMemoryLimit);
TPattern DecodeHeadedRle(TTextReader& file, std::size_t memoryLimit = kPatternMemoryLimit);
