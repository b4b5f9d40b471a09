// ReadRle: run-length encoded Life text. Runs of dead cells ("b"), runs of live cells ("o"), row
// ends ("$") with optional counts, and the end mark ("!"); comment lines ("#C") and the size
// header are skipped, and any other character is ignored. The tests and the pattern fuzzer hold
// this decoder against the plain one in tests/support/PatternModel.cpp.

#include "document/Grid.h"
#include "document/ReadRle.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// What a byte does to the decoder, looked up rather than tested: the runs and counts of a
// pattern follow no order a branch could predict.
struct TByteRole {
    std::uint32_t DigitMask = 0;   // all ones for "0" to "9", which extend the count text
    std::int32_t RunMask = 0;      // all ones for "b" and "o", which move the position
    std::int32_t Live = 0;         // 1 for "o"
};

constexpr std::array<TByteRole, 256> kByteRoles = [] {
    std::array<TByteRole, 256> roles{};
    for (char digit = '0'; digit <= '9'; ++digit)
        roles[static_cast<unsigned char>(digit)].DigitMask = ~std::uint32_t{0};
    roles['b'].RunMask = -1;
    roles['o'].RunMask = -1;
    roles['o'].Live = 1;
    return roles;
}();

// The decoder's state. It carries over from one line to the next: a line break neither ends a
// row nor resets a count.
class TRleDecoder {
public:
    // Decodes one line, up to its end or to the end mark.
    void DecodeLine(std::string_view line);
    // Ends the row in progress, for the width as a plain "$" would, and gives the figures.
    TFigures Finish();

    bool EndSeen() const { return FEndSeen; }

private:
    void StoreRun(std::int32_t x, std::int32_t cells, std::int32_t live);
    void StoreRow();
    void EndRow(std::int32_t rowEndWidth);

    std::int32_t FX = 1;   // the column in which the next run begins
    std::int32_t FY = 1;   // the row in which runs are stored
    // The value of the digits met since the last character that was not a digit, 0 when there
    // are none; a count too large for an Integer stays at the largest one.
    std::int32_t FCountText = 0;
    TFigures FFigures;   // W: the largest row-end width; H: the row reached at the last row end
    bool FEndSeen = false;
    // Row y's columns 1 to 800 while it is decoded, with room for a window of four cells from
    // column 800. Runs land here, where the cells of a row lie together, and the row goes into
    // the grid when it ends.
    std::array<std::int32_t, kGridSize + 3> FRow{};
};

// Stores a run of `cells` cells from column x, the position, into the row in progress; `cells`
// is 0 for every character but a run. The cells from the position on have not been written in
// this row yet, so a window of four is written whatever the run's length: its cells past the
// run get the 0 they already hold. Only a longer run loops, and never past column 800. A row
// past row 800 keeps nothing, so its runs cost no more than their characters.
void TRleDecoder::StoreRun(std::int32_t x, std::int32_t cells, std::int32_t live)
{
    if (x > kGridSize || FY > kGridSize)
        return;
    std::int32_t* window = FRow.data() + (x - 1);
    for (int i = 0; i < 4; ++i)
        window[i] = i < cells ? live : 0;
    if (cells > 4) [[unlikely]] {
        const std::int64_t last = std::min<std::int64_t>(std::int64_t{x} + cells - 1, kGridSize);
        for (std::int64_t column = std::int64_t{x} + 4; column <= last; ++column)
            FRow[column - 1] = live;
    }
}

// Moves the row in progress into row y of the grid, under the grid's bounds rule, and empties
// the buffer: every cell written lies before the position or in the window there. The buffer
// of a row past the grid was never written.
void TRleDecoder::StoreRow()
{
    if (!InGrid(1, FY))
        return;
    const int written = std::min(FX - 1, kGridSize);
    for (int column = 1; column <= written; ++column)
        StoreCell(column, FY, FRow[column - 1]);
    const std::int64_t used = std::min<std::int64_t>(std::int64_t{FX} + 3, FRow.size());
    std::fill_n(FRow.begin(), used, 0);
}

void TRleDecoder::EndRow(std::int32_t rowEndWidth)
{
    FFigures.Width = std::max(FFigures.Width, rowEndWidth);
}

void TRleDecoder::DecodeLine(std::string_view line)
{
    // The position and the count text are worked on in locals, which the stores into the row
    // cannot touch, and kept in the state at every row end and at the end of the line.
    std::int32_t x = FX;
    std::int32_t countText = FCountText;
    for (const char c : line) {
        if (c == '!') {
            FEndSeen = true;
            break;
        }
        // No digits, '0' and '00' alike count 1.
        const std::int32_t n = countText + (countText == 0);
        if (c == '$') {
            countText = 0;
            FX = x;
            StoreRow();
            FY = SaturatingAdd(FY, n);
            EndRow(SaturatingAdd(x, n));
            FFigures.Height = FY;
            x = 1;
            continue;
        }
        // Digits, runs and every other character (capital letters, blanks, tabs...) take one
        // straight path: a digit extends the count text, anything else takes the count and
        // empties it, and only "b" and "o" move the position.
        const TByteRole role = kByteRoles[static_cast<unsigned char>(c)];
        const std::int32_t cells = n & role.RunMask;
        const std::int64_t extended = std::int64_t{countText} * 10 + (c - '0');
        countText = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::min<std::int64_t>(extended, kMaxInteger)) & role.DigitMask);
        StoreRun(x, cells, role.Live);
        x = SaturatingAdd(x, cells);
    }
    FX = x;
    FCountText = countText;
}

TFigures TRleDecoder::Finish()
{
    StoreRow();
    EndRow(SaturatingAdd(FX, 1));
    return FFigures;
}

// Comment lines and the size header line ("x = 3, y = 3, rule = B3/S23") carry no cells.
bool IsSkippedLine(std::string_view line)
{
    return line.starts_with("#C") || line.find("x =") != std::string_view::npos
        || line.find("y =") != std::string_view::npos;
}

} // namespace

TFigures DecodeRle(TTextReader& file)
{
    TRleDecoder decoder;
    std::string_view line;
    // Lines after the end mark are still read to the end of the file, only not decoded.
    while (file.NextLine(line))
        if (!decoder.EndSeen() && !IsSkippedLine(line))
            decoder.DecodeLine(line);
    return decoder.Finish();
}

std::optional<TPattern> ReadRle(const std::string& fileName)
{
    return ReadPatternFile(fileName, DecodeRle);
}
