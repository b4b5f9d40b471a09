#pragma once
// The split written out as plainly as possible: the line classifier in both encodings, one
// search per marker and forbidden character, and the kind of every line of a collection with
// the runs below header lines found by looking ahead over the lines. The splitter fuzzer and the
// unit tests hold SplitCollection and IsPatternLine, which are built for speed and read each line
// once, against it.

#include "document/Pattern.h"
#include "platform/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

// The classifier's rule for a line read as Windows-1251 bytes, and read as UTF-8 characters (a
// letter of any script beyond ASCII is forbidden).
bool ModelIsPatternLine(std::string_view line);
bool ModelIsPatternLineUtf8(std::string_view line);

struct TModelSplit {
    TTextEncoding Encoding = TTextEncoding::Windows1251;
    std::vector<bool> Pattern;         // for every line: a pattern line
    std::vector<TPatternRun> Run;      // for every pattern line: the run it belongs to
};

TModelSplit ModelSplit(const std::vector<std::string>& lines);
