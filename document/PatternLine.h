#pragma once
// Which lines of a collection are pattern lines.

#include "platform/Utf8.h"

#include <string_view>

// True when the line holds a pattern marker and no forbidden character, the line read as
// Windows-1251 bytes.
bool IsPatternLine(std::string_view line);
// The same for a line of a collection shown in `encoding`: in UTF-8, a letter of any script is
// forbidden. Lines of ASCII alone get the same answer in both.
bool IsPatternLine(std::string_view line, TTextEncoding encoding);

// Whether any byte of the line is above 127, so that its encoding can matter.
bool HasByteAboveAscii(std::string_view line);
