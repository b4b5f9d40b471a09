#include "platform/TextMatch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

#ifdef __x86_64__
#include <immintrin.h>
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

// The units of the basic plane, surrogates aside, grouped by their fold: those folding to `fold`
// are Units[Starts[fold]] up to Units[Starts[fold + 1]], in the order of their values.
struct TUnfold {
    std::vector<std::uint32_t> Starts;
    std::vector<char16_t> Units;
};

const TUnfold& Unfold()
{
    static const TUnfold unfold = [] {
        const char16_t* folds = FoldTable();
        TUnfold made;
        made.Starts.assign(0x10001, 0);
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            if (!QChar::isSurrogate(unit))
                ++made.Starts[folds[unit] + 1];
        for (std::size_t fold = 1; fold < made.Starts.size(); ++fold)
            made.Starts[fold] += made.Starts[fold - 1];
        made.Units.resize(made.Starts.back());
        std::vector<std::uint32_t> next(made.Starts.begin(), made.Starts.end() - 1);
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            if (!QChar::isSurrogate(unit))
                made.Units[next[folds[unit]]++] = char16_t(unit);
        return made;
    }();
    return unfold;
}

// Every unit of the basic plane, surrogates aside, whose fold is `fold`.
std::vector<char16_t> UnitsFoldingTo(char16_t fold)
{
    const TUnfold& unfold = Unfold();
    return {unfold.Units.begin() + unfold.Starts[fold], unfold.Units.begin() + unfold.Starts[fold + 1u]};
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

#ifdef __x86_64__
// The units a match may start and end with, sixteen copies of each.
struct TWideUnits {
    __attribute__((target("avx2"))) TWideUnits(const std::vector<char16_t>& firstUnits,
                                                const std::vector<char16_t>& lastUnits)
        : Firsts(static_cast<int>(firstUnits.size())), Lasts(static_cast<int>(lastUnits.size()))
    {
        for (int k = 0; k < Firsts; ++k)
            First[k] = _mm256_set1_epi16(static_cast<short>(firstUnits[static_cast<std::size_t>(k)]));
        for (int k = 0; k < Lasts; ++k)
            Last[k] = _mm256_set1_epi16(static_cast<short>(lastUnits[static_cast<std::size_t>(k)]));
    }
    __m256i First[kWideUnits];
    __m256i Last[kWideUnits];
    int Firsts;
    int Lasts;
};

// The starts among the sixteen at `units` whose unit is one a match may start with and whose
// unit `lastOffset` on is one it may end with: two mask bits a start.
__attribute__((target("avx2"))) inline unsigned WideCandidates(const char16_t* units, qsizetype lastOffset,
                                                               const TWideUnits& wanted)
{
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units));
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + lastOffset));
    __m256i heads = _mm256_cmpeq_epi16(head, wanted.First[0]);
    for (int k = 1; k < wanted.Firsts; ++k)
        heads = _mm256_or_si256(heads, _mm256_cmpeq_epi16(head, wanted.First[k]));
    __m256i tails = _mm256_cmpeq_epi16(tail, wanted.Last[0]);
    for (int k = 1; k < wanted.Lasts; ++k)
        tails = _mm256_or_si256(tails, _mm256_cmpeq_epi16(tail, wanted.Last[k]));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(heads, tails)));
}
#endif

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
    const char16_t last = FFolded[FFolded.size() - 1].unicode();
    FLastOffset = FMatchCase || !QChar::isSurrogate(last) ? FFolded.size() - 1 : 0;
    if (FMatchCase) {
        FFirstUnits = {first};
        FLastUnits = {last};
        return;
    }
    if (FLastOffset > 0)
        FLastUnits = UnitsFoldingTo(last);
    if (QChar::isLowSurrogate(first)) {
        FFirstUnits = {first};
    } else if (!QChar::isSurrogate(first)) {
        FFirstUnits = UnitsFoldingTo(first);
    } else {
        for (char32_t character = 0x10000; character <= QChar::LastValidCodePoint; ++character)
            if (QChar::highSurrogate(FoldedBeyondBasicPlane(character)) == first)
                FFirstUnits.push_back(QChar::highSurrogate(character));
        FFirstUnits.erase(std::unique(FFirstUnits.begin(), FFirstUnits.end()), FFirstUnits.end());
    }
    if (FLastOffset == 0)
        FLastUnits = FFirstUnits;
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
#ifdef __x86_64__
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2 && FFirstUnits.size() <= kWideUnits && FLastUnits.size() <= kWideUnits && last - at >= 16)
        return WideIndexIn(prose, at, last);
#endif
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

#ifdef __x86_64__
// Every block of sixteen starts is compared at once with the units a match may start with and,
// as far on as a match is long, with those it may end with; only the starts where both agree are
// compared whole. The last block overlaps the one before it, its starts already looked at masked off, so
// that no start is left to a unit-by-unit loop. Needs at least sixteen starts.
__attribute__((target("avx2"))) qsizetype TTextMatch::WideIndexIn(QStringView prose, qsizetype from,
                                                                  qsizetype last) const
{
    const char16_t* units = reinterpret_cast<const char16_t*>(prose.utf16());
    const TWideUnits wanted(FFirstUnits, FLastUnits);
    const auto confirmed = [&](qsizetype at, unsigned mask) -> qsizetype {
        for (; mask != 0; mask &= mask - 1, mask &= mask - 1) {
            const qsizetype candidate = at + std::countr_zero(mask) / 2;
            if (MatchesAt(prose, candidate))
                return candidate;
        }
        return -1;
    };
    qsizetype at = from;
    for (; at + 16 <= last + 1; at += 16)
        if (const unsigned mask = WideCandidates(units + at, FLastOffset, wanted); mask != 0)
            if (const qsizetype found = confirmed(at, mask); found >= 0)
                return found;
    if (at > last)
        return -1;
    const qsizetype final = last - 15;
    return confirmed(final, WideCandidates(units + final, FLastOffset, wanted) & (~0u << (2 * (at - final))));
}
#endif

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
