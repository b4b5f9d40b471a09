#include "document/DocumentSearch.h"

#include <algorithm>

namespace {

int LastChunk(const TDocument& document)
{
    return static_cast<int>(document.Chunks.size()) - 1;
}

// A long prose is counted a piece at a time, so that the time budget holds inside it too.
constexpr qsizetype kCountedPiece = qsizetype{1} << 20;
// The count looks at the clock once it has gone through this many units of prose since it last
// looked, a chunk counting as kUnitsPerChunk at least: some tens of microseconds of counting,
// so that the clock costs nothing beside it and the slice ends on time.
constexpr qsizetype kUnitsPerLook = qsizetype{1} << 16;
constexpr qsizetype kUnitsPerChunk = 64;

// Every chunk's prose lies in a block of its own, reached through its record, among the blocks of
// everything else the document holds: both are asked for some chunks ahead of the search, the
// prose whole, so that the search waits for neither.
void Prefetch(const TDocument& document, int n, int last)
{
    constexpr int kRecordsAhead = 16;
    constexpr int kProseAhead = 8;
    constexpr qsizetype kLineUnits = 32;
    if (n + kRecordsAhead <= last)
        __builtin_prefetch(&document.Chunks[static_cast<std::size_t>(n + kRecordsAhead)].ProseText);
    if (n + kProseAhead <= last) {
        const QString& prose = document.Chunks[static_cast<std::size_t>(n + kProseAhead)].ProseText;
        for (qsizetype at = 0; at < prose.size(); at += kLineUnits)
            __builtin_prefetch(prose.constData() + at);
    }
}

} // namespace

std::optional<TFoundText> FindForward(const TDocument& document, const TTextMatch& match, TTextPlace from)
{
    const int last = LastChunk(document);
    if (last < 1 || match.Empty())
        return std::nullopt;
    from.Chunk = std::clamp(from.Chunk, 1, last);
    for (int n = from.Chunk; n <= last; ++n) {
        Prefetch(document, n, last);
        const qsizetype at = match.IndexIn(document.Chunks[n].ProseText, n == from.Chunk ? from.Position : 0);
        if (at >= 0)
            return TFoundText{{n, at}, false};
    }
    for (int n = 1; n <= from.Chunk; ++n) {
        if (n == from.Chunk && from.Position <= 0)
            break;
        const qsizetype at = match.IndexIn(document.Chunks[n].ProseText, 0, n == from.Chunk ? from.Position - 1 : -1);
        if (at >= 0)
            return TFoundText{{n, at}, true};
    }
    return std::nullopt;
}

std::optional<TFoundText> FindBackward(const TDocument& document, const TTextMatch& match, TTextPlace before)
{
    const int last = LastChunk(document);
    if (last < 1 || match.Empty())
        return std::nullopt;
    before.Chunk = std::clamp(before.Chunk, 1, last);
    for (int n = before.Chunk; n >= 1; --n) {
        const QString& prose = document.Chunks[n].ProseText;
        const qsizetype at = match.LastIndexIn(prose, n == before.Chunk ? before.Position : prose.size());
        if (at >= 0)
            return TFoundText{{n, at}, false};
    }
    for (int n = last; n >= before.Chunk; --n) {
        const QString& prose = document.Chunks[n].ProseText;
        const qsizetype at = match.LastIndexIn(prose, prose.size());
        if (at >= 0 && (n > before.Chunk || at >= before.Position))
            return TFoundText{{n, at}, true};
    }
    return std::nullopt;
}

TMatchCount::TMatchCount(const TDocument& document, std::shared_ptr<const TTextMatch> match)
    : FDocument(document), FMatch(std::move(match)), FBefore(2, 0)
{
    FBefore.reserve(document.Chunks.size());
}

bool TMatchCount::Advance(std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    qsizetype sinceLook = 0;
    while (!Done()) {
        const QString& prose = FDocument.Chunks[FChunk].ProseText;
        const qsizetype end = std::min(FPosition + kCountedPiece, prose.size());
        if (FPosition < end)
            FInChunk += FMatch->CountIn(prose, FPosition, end - 1);
        sinceLook += end - FPosition;
        FPosition = end;
        if (FPosition >= prose.size()) {
            FBefore.push_back(FBefore.back() + FInChunk);
            ++FChunk;
            FPosition = 0;
            FInChunk = 0;
            sinceLook += kUnitsPerChunk;
        }
        if (sinceLook >= kUnitsPerLook) {
            sinceLook = 0;
            if (std::chrono::steady_clock::now() >= deadline)
                break;
        }
    }
    return Done();
}

std::optional<qsizetype> TMatchCount::Before(TTextPlace place) const
{
    if (place.Chunk < 1 || place.Chunk > FChunk || place.Chunk >= static_cast<int>(FBefore.size()))
        return std::nullopt;
    const QString& prose = FDocument.Chunks[place.Chunk].ProseText;
    const qsizetype inChunk = place.Position > 0 ? FMatch->CountIn(prose, 0, place.Position - 1) : 0;
    return FBefore[place.Chunk] + inChunk;
}
