#pragma once
// Which lines of a collection are pattern lines.

#include <string_view>

// True when the line holds a pattern marker and no forbidden character.
bool IsPatternLine(std::string_view line);
