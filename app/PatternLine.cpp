#include "app/Splitting.h"

#include <array>
#include <cstdint>

namespace {

// The class of one Windows-1251 byte. "#" and "L" have classes of their own so that the one
// two-byte marker "#L" is found in the same pass as the single-byte ones: kHash shifted left
// by one is kCapitalL, so "(class of previous byte << 1) & class of this byte" is non-zero
// exactly at an "L" that directly follows a "#".
enum : std::uint8_t {
    kMarker = 1,
    kForbidden = 2,
    kHash = 4,
    kCapitalL = 8,
};
static_assert(kHash << 1 == kCapitalL);

// Small Cyrillic letters that mark a line as prose, in the rows of the Ukrainian keyboard:
// the small Ukrainian alphabet without "ґ" ($B4).
constexpr std::uint8_t kCyrillicSmall[] = {
    0xE9, 0xF6, 0xF3, 0xEA, 0xE5, 0xED, 0xE3, 0xF8, 0xF9, 0xE7, 0xF5, 0xBF,   // й ц у к е н г ш щ з х ї
    0xF4, 0xB3, 0xE2, 0xE0, 0xEF, 0xF0, 0xEE, 0xEB, 0xE4, 0xE6, 0xBA,         // ф і в а п р о л д ж є
    0xFF, 0xF7, 0xF1, 0xEC, 0xE8, 0xF2, 0xFC, 0xE1, 0xFE,                     // я ч с м и т ь б ю
};

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (const char c : std::string_view("$.*o0bO"))
        classes[static_cast<unsigned char>(c)] = kMarker;
    // Small Latin letters, except the markers "b" and "o".
    for (char c = 'a'; c <= 'z'; ++c)
        if (c != 'b' && c != 'o')
            classes[static_cast<unsigned char>(c)] = kForbidden;
    for (const char c : std::string_view(":/[];,(@\\"))
        classes[static_cast<unsigned char>(c)] = kForbidden;
    for (const std::uint8_t c : kCyrillicSmall)
        classes[c] = kForbidden;
    classes['#'] = kHash;
    classes['L'] = kCapitalL;
    return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

} // namespace

// A pattern line holds at least one marker and no forbidden byte. The single pass stops at the
// first forbidden byte, since such a line is prose whatever markers it holds; the markers
// decide only for a line that has been read to its end.
bool IsPatternLine(TForm1*, std::string_view line)
{
    unsigned seen = 0;       // the classes of all bytes so far
    unsigned pairs = 0;      // gains kCapitalL at an "L" right after a "#"
    unsigned previous = 0;   // the class of the byte before
    for (const char byte : line) {
        const unsigned current = kClasses[static_cast<unsigned char>(byte)];
        if (current & kForbidden)
            return false;
        seen |= current;
        pairs |= (previous << 1) & current;
        previous = current;
    }
    return (seen & kMarker) != 0 || (pairs & kCapitalL) != 0;
}
