#pragma once
// Telling RLE from Life 1.05 and handing a chunk's pattern chunk file to the reader its notation
// calls for.

#include <string>

enum class TPatternFormat { None, Rle, Life105 };

#include "document/ChunkFiles.h"

class TTextReader;

// The verdict of the format detection for an existing file (read once, closed).
TPatternFormat DetectPatternFormat(const std::string& fileName);
// The verdict for the file an open reader reads, from where it stands to its end.
TPatternFormat DetectPatternFormat(TTextReader& file);

// Records in the document the verdict on the pattern chunk file of chunk `number` and the pattern
// its reader decoded; quiet on a missing file. EInOutError when the file cannot be read.
void LoadPattern(const std::string& fileName, int number);
// The same for the chunk file `name` of the folder, opened once through its descriptor and read
// there for the verdict and again for the pattern.
void LoadPattern(const TChunkFolder& folder, const std::string& name, int number);
