#pragma once
// Decoding RLE text into cells.

#include "document/Pattern.h"

#include <optional>
#include <string>

class TTextReader;

// The pattern of the file; nothing when the file is missing. EInOutError when the file cannot
// be opened, read or closed.
std::optional<TPattern> ReadRle(const std::string& fileName);

// The decoding pass: every line of the open file, stored into the cleared Grid. Returns the
// height and width figures.
TFigures DecodeRle(TTextReader& file);
