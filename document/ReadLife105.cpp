// ReadLife105: Life 1.05 text, a picture of the pattern with one line per row and one character
// per cell. Header, description, rule and block-position lines are skipped uninterpreted, so the
// blocks of a pattern stand one under the other in file order, each from the first column. The
// pattern fuzzer holds this decoder against the plain one in tests/support/PatternModel.cpp.

#include "document/Grid.h"
#include "document/ReadLife105.h"
#include "platform/TextFile.h"

#include <array>
#include <string>
#include <string_view>

namespace {

// 1 for the live marks "*", "O", "o" and "0", else 0; a table, since a picture's marks follow no
// pattern a branch could predict.
constexpr std::array<std::int32_t, 256> kLiveMark = [] {
    std::array<std::int32_t, 256> table{};
    for (const char c : {'*', 'O', 'o', '0'})
        table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

std::int32_t LiveMark(char c)
{
    return kLiveMark[static_cast<unsigned char>(c)];
}

// Every line that holds "#" or "!" is a header, description, rule or block-position line.
bool IsSkippedLine(std::string_view line)
{
    return line.find('#') != std::string_view::npos || line.find('!') != std::string_view::npos;
}

// Decodes one picture line into `row`: "." stores 0 and a live mark 1 in the column of its
// position. A "$" stores ten dead cells from its own column on and hides the nine characters
// after it; the tenth counts only when it is a live mark. Any other character is a dead cell
// that takes its column.
void DecodeLine(std::string_view line, std::int32_t row)
{
    const std::size_t length = line.size();
    std::size_t p = 0;   // 1-based position in the line, which is also the column
    while (p < length) {
        ++p;
        const char c = line[p - 1];
        if (c == '$') {
            StoreRun(static_cast<std::int64_t>(p), row, 10, 0);
            p += 10;
            if (p <= length && LiveMark(line[p - 1]) != 0)
                StoreCell(static_cast<std::int64_t>(p), row, 1);
        } else {
            // A cell still holds 0 when its character comes (only this line writes its row,
            // from left to right), so storing the mark's value for every character is the
            // same as storing 0 for "." and 1 for a live mark, and needs no branch on the mark.
            StoreCell(static_cast<std::int64_t>(p), row, LiveMark(c));
        }
    }
}

} // namespace

// The height figure is 1 plus the number of decoded lines; the width is the full length of the
// longest one, hidden characters, columns past the grid and trailing blanks included.
TFigures DecodeLife105(TTextReader& file)
{
    std::int32_t r = 1;
    std::int32_t w = 0;
    std::string_view line;
    while (file.NextLine(line)) {
        if (IsSkippedLine(line))
            continue;
        DecodeLine(line, r);
        r = SaturatingAdd(r, 1);
        w = std::max(w, static_cast<std::int32_t>(std::min<std::size_t>(line.size(), kMaxInteger)));
    }
    return {r, w};
}

std::optional<TPattern> ReadLife105(const std::string& fileName)
{
    return ReadPatternFile(fileName, DecodeLife105);
}
