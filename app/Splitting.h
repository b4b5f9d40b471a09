#pragma once
// Collection splitting: which lines are pattern lines, and the chunk files they are cut into.

#include <string>
#include <string_view>

class TForm1;

// True when the line holds a pattern marker and no forbidden character.
bool IsPatternLine(TForm1* form, std::string_view line);

// Cuts the collection into chunk files N.txt and N.lif in the scratch folder and sets
// ChunkCount. Throws EInOutError on a failed file operation.
void SplitCollection(TForm1* form, const std::string& fileName);
