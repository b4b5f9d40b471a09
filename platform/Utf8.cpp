#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The length of the well-formed sequence that starts at bytes[i], or 0 when none does: no
// overlong form, no surrogate, nothing past U+10FFFF.
std::size_t SequenceLength(const unsigned char* bytes, std::size_t i, std::size_t size)
{
    const unsigned char lead = bytes[i];
    std::size_t length;
    unsigned char least = 0x80;
    unsigned char most = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            least = 0xA0;
        else if (lead == 0xED)
            most = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            least = 0x90;
        else if (lead == 0xF4)
            most = 0x8F;
    } else {
        return 0;
    }
    if (size - i < length || bytes[i + 1] < least || bytes[i + 1] > most)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((bytes[i + k] & 0xC0) != 0x80)
            return 0;
    return length;
}

// The length of the sequence that a lead byte starts, or 0 for a byte that starts none.
std::size_t LeadLength(unsigned char lead)
{
    return lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

} // namespace

void TUtf8Check::FeedPiece(std::string_view piece)
{
    if (!FValid)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    const std::size_t size = piece.size();
    std::size_t i = 0;
    if (FCutSize > 0) {
        const std::size_t length = LeadLength(FCut[0]);
        while (FCutSize < length && i < size)
            FCut[FCutSize++] = bytes[i++];
        if (FCutSize < length)
            return;
        FCutSize = 0;
        if (SequenceLength(FCut, 0, length) == 0) {
            FValid = false;
            return;
        }
        FMultiByte = true;
    }
    while (i < size) {
        // Plain ASCII goes eight bytes at a time.
        if (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(bytes, i, size);
        if (length == 0) {
            // A character the piece's end cuts is judged with the next piece.
            if (LeadLength(bytes[i]) > size - i) {
                FCutSize = size - i;
                std::memcpy(FCut, bytes + i, FCutSize);
                return;
            }
            FValid = false;
            return;
        }
        FMultiByte = true;
        i += length;
    }
}

void TUtf8Check::EndLine()
{
    // A character cut by the line's end is malformed.
    if (FCutSize > 0)
        FValid = false;
    FCutSize = 0;
}
