#include "document/DocumentSearch.h"

#include <algorithm>
#include <cstdlib>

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

// A prose that the document's store does not keep lies in a block of its own, reached through its
// record, among the blocks of everything else the document holds: both are asked for some chunks
// ahead of the search, the prose whole, so that the search waits for neither.
void Prefetch(const TDocument& document, int n, int last)
{
    constexpr int kRecordsAhead = 16;
    constexpr int kProseAhead = 8;
    constexpr qsizetype kLineUnits = 32;
    if (n + kRecordsAhead <= last)
        __builtin_prefetch(&document.Chunks[static_cast<std::size_t>(n + kRecordsAhead)].ProseText);
    if (n + kProseAhead <= last) {
        const QStringView prose = document.ProseOf(n + kProseAhead);
        for (qsizetype at = 0; at < prose.size(); at += kLineUnits)
            __builtin_prefetch(prose.data() + at);
    }
}

} // namespace

namespace {

// A match that the caller keeps alive, in the form the search in slices holds.
std::shared_ptr<const TTextMatch> Borrowed(const TTextMatch& match)
{
    return std::shared_ptr<const TTextMatch>(std::shared_ptr<const TTextMatch>(), &match);
}

std::optional<TFoundText> FindAtOnce(const TDocument& document, const TTextMatch& match, TTextPlace from,
                                     bool forward)
{
    TSearchInSlices search(document, Borrowed(match), from, forward);
    search.Finish();
    return search.Found();
}

} // namespace

std::optional<TFoundText> FindForward(const TDocument& document, const TTextMatch& match, TTextPlace from)
{
    return FindAtOnce(document, match, from, true);
}

std::optional<TFoundText> FindBackward(const TDocument& document, const TTextMatch& match, TTextPlace before)
{
    return FindAtOnce(document, match, before, false);
}

TSearchInSlices::TSearchInSlices(const TDocument& document, std::shared_ptr<const TTextMatch> match,
                                 TTextPlace from, bool forward)
    : FDocument(document), FMatch(std::move(match)), FForward(forward), FLast(LastChunk(document))
{
    FDone = FLast < 1 || FMatch->Empty();
    FJoinable = !FMatch->Text().contains(QChar(u'\0'));
    FFrom = {std::clamp(from.Chunk, 1, std::max(FLast, 1)), from.Position};
    FChunk = FFrom.Chunk;
    FPosition = FForward ? std::max<qsizetype>(FFrom.Position, 0) : 0;
}

bool TSearchInSlices::Advance(std::chrono::steady_clock::duration budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    qsizetype sinceLook = 0;
    while (!FDone) {
        sinceLook += Step();
        if (sinceLook >= kUnitsPerLook) {
            sinceLook = 0;
            if (std::chrono::steady_clock::now() >= deadline)
                break;
        }
    }
    return FDone;
}

void TSearchInSlices::Finish()
{
    while (!FDone)
        Step();
}

qsizetype TSearchInSlices::Step()
{
    return (FForward ? StepForward() : StepBackward()) + kUnitsPerChunk;
}

// Forward, the first pass looks at every start from `from` on, the second (past the end) at
// those before it. Chunks whose proses lie one after another are looked through together; a
// long prose is looked through a piece at a time.
qsizetype TSearchInSlices::StepForward()
{
    Prefetch(FDocument, FChunk, FLast);
    const QStringView prose = FDocument.ProseOf(FChunk);
    const qsizetype lastStart = FWrapped && FChunk == FFrom.Chunk ? FFrom.Position - 1 : prose.size();
    if (FPosition > lastStart) {
        NextChunk();
        return 0;
    }
    if (const TJoined joined = Joined(); joined.Last != FChunk)
        return StepThrough(joined);
    const qsizetype pieceEnd = std::min(FPosition + kCountedPiece - 1, lastStart);
    const qsizetype looked = std::min(pieceEnd, prose.size()) - FPosition + 1;
    const qsizetype at = FMatch->IndexIn(prose, FPosition, pieceEnd);
    if (at >= 0) {
        FFound = TFoundText{{FChunk, at}, FWrapped};
        FDone = true;
    } else if (pieceEnd >= lastStart) {
        NextChunk();
    } else {
        FPosition = pieceEnd + 1;
    }
    return looked;
}

// Backward, the first pass looks at the starts before `before`, the second (past the start) at
// those from it on. Chunks whose proses lie one after another are looked through together; a
// prose on its own at once.
qsizetype TSearchInSlices::StepBackward()
{
    if (const TJoined joined = Joined(); joined.Last != FChunk)
        return StepThrough(joined);
    const QStringView prose = FDocument.ProseOf(FChunk);
    const bool first = !FWrapped && FChunk == FFrom.Chunk;
    const qsizetype at = FMatch->LastIndexIn(prose, first ? std::min(FFrom.Position, prose.size()) : prose.size());
    if (at >= 0 && (!FWrapped || FChunk > FFrom.Chunk || at >= FFrom.Position)) {
        FFound = TFoundText{{FChunk, at}, FWrapped};
        FDone = true;
    } else {
        NextChunk();
    }
    return prose.size();
}

namespace {

// The text from the start of `first` to the end of `last`, which lies after it in memory.
QStringView Spanning(QStringView first, QStringView last)
{
    return QStringView(first.data(), last.data() + last.size() - first.data());
}

} // namespace

// The store keeps every prose with a zero unit after it, and the text looked for holds none, so
// no match runs from one prose into the next. The chunk the search sets out from is looked at on
// its own where it is looked at only in part: going backward, and going forward once the search
// comes back to it.
TSearchInSlices::TJoined TSearchInSlices::Joined() const
{
    const QStringView own = FDocument.ProseOf(FChunk);
    TJoined joined{FChunk, own};
    if (!FJoinable || (FChunk == FFrom.Chunk && (FWrapped || !FForward)))
        return joined;
    const int step = FForward ? 1 : -1;
    const int end = FForward ? (FWrapped ? FFrom.Chunk - 1 : FLast) : (FWrapped ? FFrom.Chunk + 1 : 1);
    // The prose at the far end of those joined so far.
    QStringView edge = own;
    qsizetype units = own.size() - FPosition;
    for (int n = FChunk + step; n * step <= end * step && units < kUnitsPerLook; n += step) {
        const QStringView prose = FDocument.ProseOf(n);
        if (!prose.isEmpty()) {
            if (!(FForward ? TProseStore::Adjacent(edge, prose) : TProseStore::Adjacent(prose, edge)))
                break;
            edge = prose;
        }
        joined.Last = n;
        units += prose.size() + kUnitsPerChunk;
    }
    joined.Text = FForward ? Spanning(own, edge) : Spanning(edge, own);
    return joined;
}

// Looks through the joined chunks as one text, forward from FPosition on or backward from its
// end: the match it finds first is the one the chunks give first, one after another.
qsizetype TSearchInSlices::StepThrough(const TJoined& joined)
{
    const qsizetype looked = joined.Text.size() - FPosition + std::abs(joined.Last - FChunk) * kUnitsPerChunk;
    const qsizetype at = FForward ? FMatch->IndexIn(joined.Text, FPosition, joined.Text.size())
                                  : FMatch->LastIndexIn(joined.Text, joined.Text.size());
    if (at < 0) {
        FChunk = joined.Last;
        NextChunk();
        return looked;
    }
    // The match lies in the first prose that ends after its start.
    for (int n = std::min(FChunk, joined.Last);; ++n) {
        const QStringView prose = FDocument.ProseOf(n);
        if (prose.isEmpty())
            continue;
        const qsizetype start = prose.data() - joined.Text.data();
        if (at < start + prose.size()) {
            FFound = TFoundText{{n, at - start}, FWrapped};
            FDone = true;
            return looked;
        }
    }
}

void TSearchInSlices::NextChunk()
{
    if (FWrapped && FChunk == FFrom.Chunk) {
        FDone = true;
        return;
    }
    FChunk += FForward ? 1 : -1;
    FPosition = 0;
    if (!FWrapped && (FChunk > FLast || FChunk < 1)) {
        FWrapped = true;
        FChunk = FForward ? 1 : FLast;
    }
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
        const QStringView prose = FDocument.ProseOf(FChunk);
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
    const QStringView prose = FDocument.ProseOf(place.Chunk);
    const qsizetype inChunk = place.Position > 0 ? FMatch->CountIn(prose, 0, place.Position - 1) : 0;
    return FBefore[place.Chunk] + inChunk;
}
