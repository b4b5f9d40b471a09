#pragma once
// The pattern readers: telling RLE from Life 1.05 and decoding either onto a chunk's board view.

#include <string>

class TForm1;
class TTextReader;
struct TFigures;

enum class TPatternFormat { None, Rle, Life105 };

// The verdict of the format detection for an existing file (read once, closed).
TPatternFormat DetectPatternFormat(const std::string& fileName);

// Hands the pattern chunk file to the reader its format calls for; quiet on a missing file.
void LoadPattern(TForm1* form, const std::string& fileName, int number);

// Decode the file into Grid and transfer it onto BoardViews[number]; nothing happens when the
// file is missing. EInOutError when the file cannot be opened, read or closed.
void ReadRle(TForm1* form, const std::string& fileName, int number);
void ReadLife105(TForm1* form, const std::string& fileName, int number);

// The decoding pass of each reader: every line of the open file, stored into the cleared Grid.
// Returns the height and width figures for the transfer.
TFigures DecodeRle(TTextReader& file);
TFigures DecodeLife105(TTextReader& file);
