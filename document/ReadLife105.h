#pragma once
// Decoding Life 1.05 text into cells.

#include "document/Pattern.h"

#include <optional>
#include <string>

class TTextReader;

// The pattern of the file; nothing when the file is missing. EInOutError when the file cannot
// be opened, read or closed.
std::optional<TPattern> ReadLife105(const std::string& fileName);

// The decoding pass: every line of the open file, stored into the cleared Grid. Returns the
// height and width figures.
TFigures DecodeLife105(TTextReader& file);
