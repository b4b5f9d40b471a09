// ReadRle: run-length encoded Life text. Runs of dead cells ("b"), runs of live cells ("o"), row
// ends ("$") with optional counts, and the end mark ("!"); comment lines ("#C") and the size
// header are skipped, and any other character is ignored. Headed RLE, whose size line stands
// just above it, also reads the multi-state alphabet: "." for dead cells, "A" to "X" for states
// 1 to 24, and "p" to "y" before one of them for the 24 states each after those. The tests and
// the pattern fuzzer hold this decoder against the plain one in tests/support/PatternModel.cpp.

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
    std::int32_t RunMask = 0;      // all ones for the letters of runs, which move the position
    std::uint8_t State = 0;        // the state of the run's cells
    std::uint8_t Prefix = 0;       // for "p" to "y" in the multi-state alphabet: 1 to 10
};

using TByteRoles = std::array<TByteRole, 256>;

constexpr TByteRoles TwoStateRoles()
{
    TByteRoles roles{};
    for (char digit = '0'; digit <= '9'; ++digit)
        roles[static_cast<unsigned char>(digit)].DigitMask = ~std::uint32_t{0};
    roles['b'].RunMask = -1;
    roles['o'].RunMask = -1;
    roles['o'].State = 1;
    return roles;
}

constexpr TByteRoles kTwoStateRoles = TwoStateRoles();

constexpr TByteRoles kMultiStateRoles = [] {
    TByteRoles roles = TwoStateRoles();
    roles['.'].RunMask = -1;
    for (char letter = 'A'; letter <= 'X'; ++letter) {
        roles[static_cast<unsigned char>(letter)].RunMask = -1;
        roles[static_cast<unsigned char>(letter)].State = static_cast<std::uint8_t>(letter - 'A' + 1);
    }
    for (char prefix = 'p'; prefix <= 'y'; ++prefix)
        roles[static_cast<unsigned char>(prefix)].Prefix = static_cast<std::uint8_t>(prefix - 'p' + 1);
    return roles;
}();

// The decoder's state. It carries over from one line to the next: a line break neither ends a
// row nor resets a count.
class TRleDecoder {
public:
    TRleDecoder(TPatternBuilder& cells, const TByteRoles& roles) : FCells(cells), FRoles(roles) {}

    // Decodes one line, up to its end or to the end mark.
    void DecodeLine(std::string_view line);
    // Ends the row in progress, for the width as a plain "$" would, and gives the figures.
    TFigures Finish();

    bool EndSeen() const { return FEndSeen; }

private:
    void StoreRun(std::int32_t x, std::int32_t cells, std::uint32_t state);

    TPatternBuilder& FCells;
    const TByteRoles& FRoles;
    std::int32_t FX = 1;   // the column in which the next run begins
    std::int32_t FY = 1;   // the row in which runs are stored
    // The value of the digits met since the last character that was not a digit, 0 when there
    // are none; a count too large for an Integer stays at the largest one.
    std::int32_t FCountText = 0;
    // The states a "p" to "y" before the next letter adds to it: 24 for each step from "p" on.
    std::uint32_t FPrefix = 0;
    TFigures FFigures;   // W: the largest row-end width; H: the row reached at the last row end
    bool FEndSeen = false;
};

// Stores a run of `cells` cells of `state` from column x: none for a dead run or any other
// character.
void TRleDecoder::StoreRun(std::int32_t x, std::int32_t cells, std::uint32_t state)
{
    if (state == 0 || cells == 0)
        return;
    if (state == 1)
        FCells.Add(FY, x, cells);
    else if (state <= 255)
        FCells.AddStates(x, FY, cells, static_cast<std::uint8_t>(state));
}

void TRleDecoder::DecodeLine(std::string_view line)
{
    // The position and the count text are worked on in locals and kept in the state at the end
    // of the line.
    std::int32_t x = FX;
    std::int32_t countText = FCountText;
    for (const char c : line) {
        if (c == '!') {
            FEndSeen = true;
            break;
        }
        const TByteRole role = FRoles[static_cast<unsigned char>(c)];
        if (role.Prefix != 0) [[unlikely]] {
            // A prefix keeps the count for the letter after it.
            FPrefix = 24u * role.Prefix;
            continue;
        }
        // No digits, '0' and '00' alike count 1.
        const std::int32_t n = countText + (countText == 0);
        if (c == '$') {
            countText = 0;
            FPrefix = 0;
            FY = SaturatingAdd(FY, n);
            FFigures.Width = std::max(FFigures.Width, SaturatingAdd(x, n));
            FFigures.Height = FY;
            x = 1;
            continue;
        }
        // Digits, runs and every other character (blanks, tabs, letters of no run...) take one
        // straight path: a digit extends the count text, anything else takes the count and
        // empties it, and only the letters of runs move the position.
        const std::int32_t cells = n & role.RunMask;
        const std::int64_t extended = std::int64_t{countText} * 10 + (c - '0');
        countText = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::min<std::int64_t>(extended, kMaxInteger)) & role.DigitMask);
        if (role.DigitMask == 0) {
            StoreRun(x, cells, role.State + (role.State != 0 ? FPrefix : 0));
            FPrefix = 0;
        }
        x = SaturatingAdd(x, cells);
    }
    FX = x;
    FCountText = countText;
}

TFigures TRleDecoder::Finish()
{
    FFigures.Width = std::max(FFigures.Width, SaturatingAdd(FX, 1));
    return FFigures;
}

// Comment lines and the size header line ("x = 3, y = 3, rule = B3/S23") carry no cells.
bool IsSkippedLine(std::string_view line)
{
    return line.starts_with("#C") || line.find("x =") != std::string_view::npos
        || line.find("y =") != std::string_view::npos;
}

TPattern Decode(TTextReader& file, std::size_t memoryLimit, const TByteRoles& roles)
{
    TPatternBuilder cells(memoryLimit);
    TRleDecoder decoder(cells, roles);
    std::string_view line;
    // Lines after the end mark are still read to the end of the file, only not decoded.
    while (file.NextLine(line))
        if (!decoder.EndSeen() && !IsSkippedLine(line))
            decoder.DecodeLine(line);
    return cells.Finish(decoder.Finish());
}

} // namespace

TPattern DecodeRle(TTextReader& file, std::size_t memoryLimit)
{
    return Decode(file, memoryLimit, kTwoStateRoles);
}

TPattern DecodeHeadedRle(TTextReader& file, std::size_t memoryLimit)
{
    return Decode(file, memoryLimit, kMultiStateRoles);
}

std::optional<TPattern> ReadRle(const std::string& fileName, std::size_t memoryLimit)
{
    return ReadPatternFile(fileName, DecodeRle, memoryLimit);
}

std::optional<TPattern> ReadHeadedRle(const std::string& fileName, std::size_t memoryLimit)
{
    return ReadPatternFile(fileName, DecodeHeadedRle, memoryLimit);
}
