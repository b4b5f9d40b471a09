#pragma once
// Where the stack of prose boxes and boards stands in the scroll box's view: which chunks are in
// view, scrolling a place of a chunk into it, and keeping the chunk at the top of the view there
// while the stack is laid out again. Everything that moves the view to a chunk goes through here.

#include "platform/Place.h"
#include "platform/ScrollBox.h"

#include <cstdint>
#include <utility>

struct TChunkRecord;

// The chunks whose prose box or board is in view, first and last (none when first > last).
std::pair<int, int> ChunksInView(const TScrollBox& box);
// The chunks whose prose box, board or what lies below the board meets the content rows `top`
// to `bottom` (inclusive), first and last (none when first > last).
std::pair<int, int> ChunksMeeting(std::int64_t top, std::int64_t bottom);

// The rows from a chunk's board to the next chunk's prose box: the board, its caption, the text
// box of pattern lines shown as text, and the gap.
std::int64_t BoardExtent(const TChunkRecord& record);

// Scrolls so that `area` of a chunk (its top measured from the top of the chunk's prose box)
// is in view: at the top of the view, or, when it is not in view already, a third of the way
// down with what leads up to it above.
enum class TViewPlace { Top, Nearest };
void ScrollIntoView(TScrollBox& box, int chunk, const TPlace& area, TViewPlace place);

// Where the top of the view lies in the chunk at the top of the view: in its prose box, or in its
// board and the gap below it, as a share of them, so that the view can be brought back to the
// same spot of the same chunk after the stack is laid out again (after a zoom or a reflow).
struct TViewAnchor {
    int Chunk = 0;   // 0 when no chunk is laid out
    bool InProse = true;
    // How far down the prose box or the board and its gap, over how far they reach.
    std::int64_t Offset = 0;
    std::int64_t Extent = 0;
};
TViewAnchor AnchorOfView(const TScrollBox& box);
// Scrolls so that the anchor's spot is at the top of the view again, as far down its chunk's
// prose box (or board) as it was, in proportion to the box's new height.
void ScrollToAnchor(TScrollBox& box, const TViewAnchor& anchor);
