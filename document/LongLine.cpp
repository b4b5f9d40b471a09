#include "document/LongLine.h"

namespace {

// Runs of blanks and of digits are cut to this many bytes: more than any header or prefix the
// shape tests look for ("#Life 1.06" holds runs of two at most).
constexpr std::size_t kRunKept = 8;
// The shape tests take at most a few dozen bytes of the stand-in before they decide, when every
// run in it is cut: the size line's eight runs of blanks and two numbers, with its marks.
constexpr std::size_t kHeadSize = 256;

int KindOf(char c)
{
    return c == ' ' || c == '\t' ? 1 : c >= '0' && c <= '9' ? 2 : 0;
}

} // namespace

void TLongLine::Feed(std::string_view piece)
{
    FClasses.Feed(piece);
    FSize += piece.size();
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            FAscii.set(byte);
        if (FStandIn.size() > kHeadSize)
            continue;
        const int kind = KindOf(c);
        FRun = kind != 0 && kind == FRunKind ? FRun + 1 : 1;
        FRunKind = kind;
        if (kind == 0 || FRun <= kRunKept)
            FStandIn += c;
    }
}

void TLongLine::End(std::uint64_t endOffset)
{
    FStart = endOffset - FSize;
    if (FStandIn.size() <= kHeadSize)
        return;
    FStandIn.resize(kHeadSize);
    for (std::size_t byte = 0; byte < FAscii.size(); ++byte)
        if (FAscii.test(byte))
            FStandIn += static_cast<char>(byte);
    if (FClasses.HasByteAboveAscii())
        FStandIn += '\x80';
}
