#pragma once
// Telling UTF-8 text from 8-bit text, and the two encodings a prose box shows.

#include <cstddef>
#include <string_view>

enum class TTextEncoding { Windows1251, Utf8 };

// Fed the lines of a file one after another, answers whether all of them are well-formed UTF-8
// and whether any holds a character of more than one byte: a file of plain ASCII is valid UTF-8
// but says nothing about its encoding. A line is checked whole: a character cut by its end is
// malformed. The plain model that checks it is ModelUtf8 (tests/support/Utf8Model.h).
class TUtf8Check {
public:
    void Feed(std::string_view line)
    {
        FeedPiece(line);
        EndLine();
    }
    // The same for a line fed in pieces, in order, followed by EndLine: a character cut between
    // two pieces is put together from both.
    void FeedPiece(std::string_view piece);
    void EndLine();

    bool Valid() const { return FValid; }
    bool HasMultiByte() const { return FMultiByte; }
    // Valid UTF-8 that holds at least one character of more than one byte.
    bool IsUtf8() const { return FValid && FMultiByte; }

private:
    bool FValid = true;
    bool FMultiByte = false;
    // The first bytes of a character cut by the end of the last piece.
    unsigned char FCut[4] = {};
    std::size_t FCutSize = 0;
};
