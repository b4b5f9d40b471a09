#include "document/PatternLine.h"

#include <QChar>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The class of one Windows-1251 byte. "#" has a class of its own: it is the first byte of the
// one two-byte marker "#L".
enum : std::uint8_t {
    kMarker = 1,
    kForbidden = 2,
    kHash = 4,
};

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
    return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

// The number of bytes of the UTF-8 sequence that `lead` begins, as TakeCodePoint reads it.
std::size_t LeadLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The code point of the UTF-8 sequence at bytes[i], taking it off; a byte that starts no
// well-formed sequence counts as a character of its own that is no letter.
char32_t TakeCodePoint(const unsigned char* bytes, std::size_t size, std::size_t& i)
{
    const unsigned char lead = bytes[i++];
    const std::size_t length = LeadLength(lead);
    if (length == 1 || size - (i - 1) < length)
        return 0xFFFD;
    char32_t code = lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (bytes[i++] & 0x3F);
    }
    return code;
}

// The answer for a line whose bytes have the classes `seen`, once no letter has ruled it out.
bool Verdict(unsigned seen, bool hasHashL)
{
    if (seen & kForbidden)
        return false;
    if (seen & kMarker)
        return true;
    return (seen & kHash) != 0 && hasHashL;
}

} // namespace

bool HasByteAboveAscii(std::string_view line)
{
    std::size_t i = 0;
    for (; line.size() - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + i, 8);
        if (word & 0x8080808080808080u)
            return true;
    }
    for (; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) >= 0x80)
            return true;
    return false;
}

// A pattern line holds at least one marker and no forbidden byte. One pass gathers the classes
// of all bytes, in four independent accumulators so that the table look-ups of neighbouring
// bytes overlap; it stops after the first block of 16 bytes that holds a forbidden byte, since
// such a line is prose whatever markers it holds. Only a line with a "#", no single-byte
// marker and no forbidden byte needs a second look, for "#L".
bool IsPatternLine(std::string_view line)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::size_t i = 0;
    while (size - i >= 16) {
        for (std::size_t end = i + 16; i != end; i += 4) {
            a |= kClasses[bytes[i]];
            b |= kClasses[bytes[i + 1]];
            c |= kClasses[bytes[i + 2]];
            d |= kClasses[bytes[i + 3]];
        }
        if ((a | b | c | d) & kForbidden)
            return false;
    }
    for (; i != size; ++i)
        a |= kClasses[bytes[i]];

    const unsigned seen = a | b | c | d;
    return Verdict(seen, (seen & kHash) != 0 && line.find("#L") != std::string_view::npos);
}

// In UTF-8 text the line is read as characters: an ASCII character has its class as above, and
// any other character is forbidden when it is a letter, of whatever script and case, and else
// neither marker nor forbidden. A line of ASCII alone is the same in both encodings.
bool IsPatternLine(std::string_view line, TTextEncoding encoding)
{
    if (encoding == TTextEncoding::Windows1251 || !HasByteAboveAscii(line))
        return IsPatternLine(line);
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    unsigned seen = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (bytes[i] < 0x80) {
            seen |= kClasses[bytes[i++]];
            continue;
        }
        if (QChar::isLetter(TakeCodePoint(bytes, line.size(), i)))
            return false;
    }
    return Verdict(seen, (seen & kHash) != 0 && line.find("#L") != std::string_view::npos);
}

// The UTF-8 reading follows TakeCodePoint byte by byte: a lead opens a sequence, a continuation
// byte adds to it, and any other byte ends it unread as no letter and is read afresh. A sequence
// still open at the line's end holds no letter, and nothing but continuation bytes follow its
// lead, which TakeCodePoint would read as no letters either.
void TLineClasses::Feed(std::string_view piece)
{
    if (piece.empty())
        return;
    if (FLast == '#' && piece.front() == 'L')
        FHashL = true;
    FLast = piece.back();
    if (!FHashL && piece.find("#L") != std::string_view::npos)
        FHashL = true;
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        FSeen |= kClasses[byte];
        if (byte < 0x80) {
            FSeenAscii |= kClasses[byte];
            FCutSize = 0;
            continue;
        }
        FAboveAscii = true;
        if (FCutSize > 0 && (byte & 0xC0) == 0x80) {
            FCode = (FCode << 6) | (byte & 0x3F);
            if (++FCutSize == FCutLength) {
                FLetter = FLetter || QChar::isLetter(FCode);
                FCutSize = 0;
            }
            continue;
        }
        FCutSize = 0;
        if (byte >= 0xC0) {
            FCutLength = LeadLength(byte);
            FCode = byte & (0x3F >> (FCutLength - 1));
            FCutSize = 1;
        }
    }
}

bool TLineClasses::IsPatternLine(TTextEncoding encoding) const
{
    if (encoding == TTextEncoding::Windows1251 || !FAboveAscii)
        return Verdict(FSeen, FHashL);
    return !FLetter && Verdict(FSeenAscii, FHashL);
}
