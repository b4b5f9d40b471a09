// Where the stack of prose boxes and boards stands in the scroll box's view: which chunks are in
// view, scrolling a place of a chunk into it, and keeping the chunk at the top of the view there
// while the stack is laid out again. Everything that moves the view to a chunk goes through here.

#include "app/window/StackView.h"

#include "app/window/StackMeasures.h"
#include "document/Document.h"

#include <QScrollBar>

#include <algorithm>

namespace {

// The chunks laid out in the stack; after an Open that failed part-way, fewer than ChunkCount.
int LaidOut()
{
    return std::max(0, static_cast<int>(Document.Chunks.size()) - 1);
}

// The first chunk whose prose box starts below content row `y`: the stack's boxes stand in the
// order of their chunks.
int FirstChunkBelow(std::int64_t y)
{
    const auto begin = Document.Chunks.begin() + 1;
    const auto after = std::partition_point(begin, Document.Chunks.end(),
                                            [y](const TChunkRecord& chunk) { return chunk.Prose.Top <= y; });
    return static_cast<int>(after - begin) + 1;
}

} // namespace

std::pair<int, int> ChunksInView(const TScrollBox& box)
{
    const std::int64_t top = box.Position();
    return ChunksMeeting(top, top + box.viewport()->height() - 1);
}

std::pair<int, int> ChunksMeeting(std::int64_t top, std::int64_t bottom)
{
    if (LaidOut() < 1)
        return {1, 0};
    const int first = std::max(1, FirstChunkBelow(top) - 1);
    const int last = std::max(first, FirstChunkBelow(bottom) - 1);
    return {first, last};
}

std::int64_t BoardExtent(const TChunkRecord& record)
{
    return record.Board.Height + (record.Captioned ? kCaptionHeight : 0)
         + (record.PatternText ? record.PatternText->Height : 0) + kBoardGap;
}

void ScrollIntoView(TScrollBox& box, int chunk, const TPlace& area, TViewPlace place)
{
    if (chunk < 1 || chunk > LaidOut())
        return;
    const TPlace& prose = Document.Chunks[static_cast<std::size_t>(chunk)].Prose;
    const std::int64_t top = prose.Top + area.Top;
    if (place == TViewPlace::Top) {
        box.ScrollTo(top);
        return;
    }
    const std::int64_t page = box.viewport()->height();
    if (top < box.Position() || top + area.Height > box.Position() + page)
        box.ScrollTo(top - page / 3);
    QScrollBar* across = box.horizontalScrollBar();
    const int left = prose.Left + area.Left;
    if (left < across->value() || left + area.Width > across->value() + box.viewport()->width())
        across->setValue(prose.Left);
}

TViewAnchor AnchorOfView(const TScrollBox& box)
{
    // The stack holds a prose box, then a board and any text box of its pattern lines, for every
    // chunk made, in chunk order; an Open that failed part-way may have left the last chunk's
    // prose box without its board.
    const int chunks = LaidOut();
    TViewAnchor anchor;
    if (chunks < 1 || box.ControlCount() < 1)
        return anchor;
    anchor.Chunk = std::min(ChunksInView(box).first, chunks);
    const TChunkRecord& record = Document.Chunks[static_cast<std::size_t>(anchor.Chunk)];
    const std::int64_t position = box.Position();
    // Only the last chunk laid out can be without its board: then its prose box ends the stack.
    const bool boardStacked = anchor.Chunk < chunks || box.PlaceOf(box.ControlCount() - 1).Top != record.Prose.Top;
    anchor.InProse = position < record.Board.Top || !boardStacked;
    if (anchor.InProse) {
        anchor.Offset = position - record.Prose.Top;
        anchor.Extent = record.Prose.Height;
    } else {
        anchor.Offset = position - record.Board.Top;
        anchor.Extent = BoardExtent(record);
    }
    return anchor;
}

void ScrollToAnchor(TScrollBox& box, const TViewAnchor& anchor)
{
    if (anchor.Chunk < 1 || anchor.Chunk > LaidOut())
        return;
    const TChunkRecord& record = Document.Chunks[static_cast<std::size_t>(anchor.Chunk)];
    const std::int64_t extent = anchor.InProse ? record.Prose.Height : BoardExtent(record);
    // An unchanged extent keeps the offset exactly.
    const std::int64_t offset = anchor.Extent > 0 && extent != anchor.Extent
                                    ? static_cast<std::int64_t>(static_cast<long double>(anchor.Offset) * extent / anchor.Extent)
                                    : anchor.Offset;
    box.ScrollTo((anchor.InProse ? record.Prose.Top : record.Board.Top) + offset);
}
