#pragma once
// A line of a collection too long for the split to hold, gathered from the pieces the reader
// hands out: where it is, its size, what the line classifier needs of it, and a short stand-in
// that the shape tests of RunLines answer as they would the whole line.

#include "document/PatternLine.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

class TLongLine {
public:
    // The line's pieces, in order.
    void Feed(std::string_view piece);
    // After the last piece, given the offset of the line's end in the collection.
    void End(std::uint64_t endOffset);

    std::uint64_t Start() const { return FStart; }
    std::uint64_t Size() const { return FSize; }
    const TLineClasses& Classes() const { return FClasses; }
    // The stand-in: the line with every run of more than a few blanks (space, tab) or digits
    // cut to its first few, which no shape test tells apart; when that is still long, its head
    // followed by one of each ASCII byte of the line and a byte above ASCII if it holds any.
    // The shape tests decide within the head, or find a byte they refuse.
    std::string_view StandIn() const { return FStandIn; }

private:
    std::uint64_t FStart = 0;
    std::uint64_t FSize = 0;
    TLineClasses FClasses;
    std::string FStandIn;
    std::bitset<128> FAscii;
    int FRunKind = 0;      // of the last byte: 1 a blank, 2 a digit, 0 anything else
    std::size_t FRun = 0;  // how many bytes of that kind ran up to it
};
