#pragma once
// Reading a prose chunk file into the text a prose box shows.

#include "platform/Utf8.h"

#include <QString>

#include <cstddef>
#include <string>

// A line longer than this many bytes is shown cut after them, with an ellipsis.
constexpr std::size_t kLongestShownLine = std::size_t{1} << 24;

struct TProse {
    // The lines joined by '\n'.
    QString Text;
    // Whether a line longer than kLongestShownLine was cut.
    bool Cut = false;
};

class TTextReader;

// The lines of the file, read with the program's one line reading (blank lines are never
// delivered) and decoded from `encoding`; a line too long to show is cut, with "…". The reader
// is closed at the end. Throws EInOutError when the file cannot be read.
TProse ReadProse(TTextReader& file, TTextEncoding encoding);
TProse ReadProseFile(const std::string& fileName, TTextEncoding encoding);
