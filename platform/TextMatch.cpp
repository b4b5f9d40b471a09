#include "platform/TextMatch.h"

#include <algorithm>
#include <bit>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The simple case fold of every unit of the basic plane; surrogates stay as they are.
const char16_t* FoldTable()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        auto folds = std::make_unique<char16_t[]>(0x10000);
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            folds[unit] = QChar::isSurrogate(unit) ? char16_t(unit) : char16_t(QChar::toCaseFolded(unit));
        return folds;
    }();
    return table.get();
}

// The fold of a character beyond the basic plane, when it stays beyond it (so that a match keeps
// its length); the character itself otherwise.
char32_t FoldedBeyondBasicPlane(char32_t character)
{
    const char32_t folded = QChar::toCaseFolded(character);
    return QChar::requiresSurrogates(folded) ? folded : character;
}

// Up to four units looked for at once; more go to the plain loop.
constexpr std::size_t kWideUnits = 4;

} // namespace

TTextMatch::TTextMatch(QStringView text, bool matchCase)
    : FFolds(FoldTable()), FText(text.toString()), FMatchCase(matchCase)
{
    FFolded.resize(FText.size());
    for (qsizetype k = 0; k < FText.size(); ++k)
        FFolded[k] = QChar(FoldedAt(FText, k));
    if (FFolded.isEmpty())
        return;
    const char16_t first = FFolded[0].unicode();
    if (FMatchCase || QChar::isLowSurrogate(first)) {
        FFirstUnits = {first};
    } else if (!QChar::isSurrogate(first)) {
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            if (FFolds[unit] == first && !QChar::isSurrogate(unit))
                FFirstUnits.push_back(char16_t(unit));
    } else {
        for (char32_t character = 0x10000; character <= QChar::LastValidCodePoint; ++character)
            if (QChar::highSurrogate(FoldedBeyondBasicPlane(character)) == first)
                FFirstUnits.push_back(QChar::highSurrogate(character));
        FFirstUnits.erase(std::unique(FFirstUnits.begin(), FFirstUnits.end()), FFirstUnits.end());
    }
}

char16_t TTextMatch::FoldedAt(QStringView prose, qsizetype at) const
{
    const char16_t unit = prose[at].unicode();
    if (FMatchCase)
        return unit;
    if (!QChar::isSurrogate(unit))
        return FFolds[unit];
    if (QChar::isHighSurrogate(unit) && at + 1 < prose.size() && prose[at + 1].isLowSurrogate())
        return QChar::highSurrogate(FoldedBeyondBasicPlane(QChar::surrogateToUcs4(unit, prose[at + 1].unicode())));
    if (QChar::isLowSurrogate(unit) && at > 0 && prose[at - 1].isHighSurrogate())
        return QChar::lowSurrogate(FoldedBeyondBasicPlane(QChar::surrogateToUcs4(prose[at - 1].unicode(), unit)));
    return unit;
}

bool TTextMatch::IsCandidate(char16_t unit) const
{
    return std::find(FFirstUnits.begin(), FFirstUnits.end(), unit) != FFirstUnits.end();
}

bool TTextMatch::MatchesAt(QStringView prose, qsizetype at) const
{
    if (Empty() || at < 0 || at + Length() > prose.size())
        return false;
    for (qsizetype k = 0; k < Length(); ++k)
        if (FoldedAt(prose, at + k) != FFolded[k].unicode())
            return false;
    return true;
}

// Candidates for a start are found eight units at a time; only they are compared whole.
qsizetype TTextMatch::IndexIn(QStringView prose, qsizetype from, qsizetype lastStart) const
{
    if (Empty())
        return -1;
    const qsizetype last = std::min(lastStart < 0 ? prose.size() : lastStart, prose.size() - Length());
    const char16_t* units = reinterpret_cast<const char16_t*>(prose.utf16());
    qsizetype at = std::max<qsizetype>(from, 0);
#ifdef __SSE2__
    if (FFirstUnits.size() <= kWideUnits) {
        __m128i wanted[kWideUnits];
        for (std::size_t k = 0; k < kWideUnits; ++k)
            wanted[k] = _mm_set1_epi16(static_cast<short>(FFirstUnits[std::min(k, FFirstUnits.size() - 1)]));
        while (at + 8 <= last + 1) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
            __m128i hits = _mm_cmpeq_epi16(block, wanted[0]);
            for (std::size_t k = 1; k < kWideUnits; ++k)
                hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, wanted[k]));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            while (mask != 0) {
                const qsizetype candidate = at + std::countr_zero(mask) / 2;
                if (MatchesAt(prose, candidate))
                    return candidate;
                mask &= mask - 1;
                mask &= mask - 1;   // both bytes of the unit
            }
            at += 8;
        }
    }
#endif
    for (; at <= last; ++at)
        if (IsCandidate(units[at]) && MatchesAt(prose, at))
            return at;
    return -1;
}

qsizetype TTextMatch::LastIndexIn(QStringView prose, qsizetype before) const
{
    if (Empty())
        return -1;
    const char16_t* units = reinterpret_cast<const char16_t*>(prose.utf16());
    qsizetype at = std::min(before, prose.size() - Length() + 1);   // one past the last start
#ifdef __SSE2__
    if (FFirstUnits.size() <= kWideUnits) {
        __m128i wanted[kWideUnits];
        for (std::size_t k = 0; k < kWideUnits; ++k)
            wanted[k] = _mm_set1_epi16(static_cast<short>(FFirstUnits[std::min(k, FFirstUnits.size() - 1)]));
        while (at >= 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at - 8));
            __m128i hits = _mm_cmpeq_epi16(block, wanted[0]);
            for (std::size_t k = 1; k < kWideUnits; ++k)
                hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, wanted[k]));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            while (mask != 0) {
                const int high = 31 - std::countl_zero(mask);
                const qsizetype candidate = at - 8 + high / 2;
                if (MatchesAt(prose, candidate))
                    return candidate;
                mask &= ~(3u << (high & ~1));
            }
            at -= 8;
        }
    }
#endif
    while (--at >= 0)
        if (IsCandidate(units[at]) && MatchesAt(prose, at))
            return at;
    return -1;
}

qsizetype TTextMatch::CountIn(QStringView prose, qsizetype from, qsizetype lastStart) const
{
    qsizetype count = 0;
    for (qsizetype at = IndexIn(prose, from, lastStart); at >= 0; at = IndexIn(prose, at + 1, lastStart))
        ++count;
    return count;
}
