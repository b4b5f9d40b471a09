#pragma once
// Telling the notation of a chunk's pattern chunk file and handing it to the reader its notation
// calls for.

#include "document/ChunkFiles.h"

#include <string>

class TTextReader;

enum class TPatternFormat { None, Rle, Life105 };

// The verdict of the format detection for an existing file (read once, closed), which decides
// the notation of pattern lines the split took as the classifier judged them.
TPatternFormat DetectPatternFormat(const std::string& fileName);
// The verdict for the file an open reader reads, from where it stands to its end.
TPatternFormat DetectPatternFormat(TTextReader& file);

// Records in the document the verdict on the pattern chunk file of chunk `number`, the pattern
// its reader decoded, and the pattern's name and comments from the chunk's prose; quiet on a
// missing file. EInOutError when the file cannot be read, TPatternTooLarge (naming the chunk)
// when the pattern needs more memory than the document's patterns have left.
void LoadPattern(const std::string& fileName, int number);
// The same for the chunk file `name` of the folder, read from the bytes the split kept of it, or
// else opened once through the folder's descriptor; either is read for the verdict and again for
// the pattern.
void LoadPattern(const TChunkFolder& folder, const std::string& name, int number);
