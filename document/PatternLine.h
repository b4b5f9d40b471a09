#pragma once
// Which lines of a collection are pattern lines.

#include "platform/Utf8.h"

#include <cstddef>
#include <string_view>

// True when the line holds a pattern marker and no forbidden character, the line read as
// Windows-1251 bytes.
bool IsPatternLine(std::string_view line);
// The same for a line of a collection shown in `encoding`: in UTF-8, a letter of any script is
// forbidden. Lines of ASCII alone get the same answer in both.
bool IsPatternLine(std::string_view line, TTextEncoding encoding);

// Whether any byte of the line is above 127, so that its encoding can matter.
bool HasByteAboveAscii(std::string_view line);

// What the classifier needs of a line too long to hold, gathered from its pieces fed in order:
// the same answers as IsPatternLine and HasByteAboveAscii give the whole line.
class TLineClasses {
public:
    void Feed(std::string_view piece);

    bool IsPatternLine(TTextEncoding encoding) const;
    bool HasByteAboveAscii() const { return FAboveAscii; }

private:
    unsigned FSeen = 0;        // the classes of all bytes, read as Windows-1251
    unsigned FSeenAscii = 0;   // the classes of the ASCII bytes
    bool FAboveAscii = false;
    bool FHashL = false;       // "#L" somewhere, across pieces too
    bool FLetter = false;      // a letter beyond ASCII, the line read as UTF-8
    char FLast = 0;            // the last byte fed
    // The bytes of a UTF-8 sequence begun and not yet ended, the lead first.
    char32_t FCode = 0;
    std::size_t FCutSize = 0;
    std::size_t FCutLength = 0;
};
