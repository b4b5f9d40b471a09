#pragma once
// Telling RLE from Life 1.05 and handing a chunk's pattern chunk file to the reader its notation
// calls for.

#include <string>

enum class TPatternFormat { None, Rle, Life105 };

// The verdict of the format detection for an existing file (read once, closed).
TPatternFormat DetectPatternFormat(const std::string& fileName);

// Records in the document the verdict on the pattern chunk file of chunk `number` and the pattern
// its reader decoded; quiet on a missing file. EInOutError when the file cannot be read.
void LoadPattern(const std::string& fileName, int number);
