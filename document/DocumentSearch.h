#pragma once
// Finding text in the prose of the shown document: chunk after chunk in document order, over the
// prose as the document holds it (TDocument::ProseOf), never over the boxes that show it.

#include "document/Document.h"
#include "platform/TextMatch.h"

#include <chrono>
#include <compare>
#include <memory>
#include <optional>
#include <vector>

// A place in the document's prose: a chunk and a position in its prose.
struct TTextPlace {
    int Chunk = 1;
    qsizetype Position = 0;
    auto operator<=>(const TTextPlace&) const = default;
};

struct TFoundText {
    TTextPlace Place;
    // The search went on past the document's end (or its start) to find it.
    bool Wrapped = false;
};

// The first match that starts at or after `from`; past the last chunk the search goes on from
// the first, up to `from`.
std::optional<TFoundText> FindForward(const TDocument& document, const TTextMatch& match, TTextPlace from);
// The last match that starts before `before`; before the first chunk the search goes on from the
// last, down to `before`.
std::optional<TFoundText> FindBackward(const TDocument& document, const TTextMatch& match, TTextPlace before);

// FindForward or FindBackward a piece at a time, so that a search through a long document can be
// carried on between the window's events: it goes through the chunks in the same order and ends
// with the same match.
class TSearchInSlices {
public:
    // The search reads the document as it goes, so the document must outlive it.
    TSearchInSlices(const TDocument& document, std::shared_ptr<const TTextMatch> match, TTextPlace from,
                    bool forward);
    TSearchInSlices(TDocument&& document, std::shared_ptr<const TTextMatch> match, TTextPlace from,
                    bool forward) = delete;

    // Searches on until the search ends or `budget` has passed; true when it has ended.
    bool Advance(std::chrono::steady_clock::duration budget);
    // Searches on to the end, however long it takes.
    void Finish();
    bool Done() const { return FDone; }
    // The match, once the search has ended; none when there is none.
    const std::optional<TFoundText>& Found() const { return FFound; }

private:
    // Looks through the next piece of prose; returns the units it looked at.
    qsizetype Step();
    qsizetype StepForward();
    qsizetype StepBackward();
    // The chunks from the current one on, in the search's direction, up to Last, whose proses
    // the search can look through at once, and their proses as one text, in document order.
    struct TJoined {
        int Last;
        QStringView Text;
    };
    TJoined Joined() const;
    qsizetype StepThrough(const TJoined& joined);
    // The current chunk is through: the search goes on with the next one, or ends.
    void NextChunk();

    const TDocument& FDocument;
    std::shared_ptr<const TTextMatch> FMatch;
    TTextPlace FFrom;
    bool FForward;
    int FLast;
    // Whether proses lying one after another may be looked through at once: the text looked
    // for holds no zero unit, which the store puts between them.
    bool FJoinable;
    // Where the search goes on: a chunk, and the first start it looks at when going forward.
    int FChunk;
    qsizetype FPosition;
    // The search has gone on past the document's end (or its start).
    bool FWrapped = false;
    bool FDone = false;
    std::optional<TFoundText> FFound;
};

// Counts every match of the document a piece at a time, so that the window stays responsive
// while a common word is counted in a long document.
class TMatchCount {
public:
    // The count reads the document as it goes, so the document must outlive it.
    TMatchCount(const TDocument& document, std::shared_ptr<const TTextMatch> match);
    TMatchCount(TDocument&& document, std::shared_ptr<const TTextMatch> match) = delete;

    // Counts on until the whole document is counted or `budget` has passed; true when done.
    bool Advance(std::chrono::steady_clock::duration budget);
    bool Done() const { return FChunk >= static_cast<int>(FDocument.Chunks.size()); }
    // The matches counted so far; all of them once done.
    qsizetype Counted() const { return FBefore.back() + FInChunk; }
    // The number of matches that start before `place`, once the count has passed the start of
    // its chunk.
    std::optional<qsizetype> Before(TTextPlace place) const;

private:
    const TDocument& FDocument;
    std::shared_ptr<const TTextMatch> FMatch;
    // FBefore[n]: the matches in the chunks before chunk n, for every chunk the count has reached.
    std::vector<qsizetype> FBefore;
    int FChunk = 1;
    qsizetype FPosition = 0;
    qsizetype FInChunk = 0;
};
