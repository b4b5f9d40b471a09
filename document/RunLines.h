#pragma once
// The shapes of the lines by which the split recognises a pattern written in one piece under a
// header, whatever the line classifier makes of its lines, and which the readers then read:
// headed RLE below its size line, Life 1.05 blocks with their "#P x y" positions, Life 1.06
// coordinates below "#Life 1.06", and macrocell lines below "[M2]".

#include <cstdint>
#include <optional>
#include <string_view>

// A place given by two integers; each stops at kFarthestOffset from 0, since patterns that far
// apart are on no board anyway.
struct TOffset {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};
constexpr std::int64_t kFarthestOffset = (std::int64_t{1} << 30) - 1;

// "x = 3, y = 3", "x=3,y=3", "x = 3, y = 3, rule = B3/S23": the size line of RLE.
bool IsSizeLine(std::string_view line);
// A line of RLE body text: digits, blanks and the letters of the two-state and the multi-state
// alphabet, "$" and "!" alone.
bool IsRleBodyLine(std::string_view line);

// The block position of a Life 1.05 "#P x y" line.
std::optional<TOffset> BlockPositionOf(std::string_view line);
// A Life 1.05 picture line: "." and "*" alone.
bool IsPictureLine(std::string_view line);

// "#Life 1.06", and a coordinate line below it: two integers.
bool IsLife106Header(std::string_view line);
std::optional<TOffset> CoordinatesOf(std::string_view line);

// "[M2]" and the lines of a macrocell file below it: "#" lines (rule, generation, comments),
// leaf lines of ".", "*" and "$", and node lines of numbers.
bool IsMacrocellHeader(std::string_view line);
bool IsMacrocellLine(std::string_view line);
