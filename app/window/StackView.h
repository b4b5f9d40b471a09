#pragma once
// Where the stack of prose boxes and boards stands in the scroll box's view: which chunks are in
// view, and scrolling a place of a chunk into it. Everything that moves the view to a chunk goes
// through here.

#include "platform/Place.h"
#include "platform/ScrollBox.h"

#include <utility>

// The chunks whose prose box or board is in view, first and last (none when first > last).
std::pair<int, int> ChunksInView(const TScrollBox& box);

// Scrolls so that `area` of a chunk (its top measured from the top of the chunk's prose box)
// is in view: at the top of the view, or, when it is not in view already, a third of the way
// down with what leads up to it above.
enum class TViewPlace { Top, Nearest };
void ScrollIntoView(TScrollBox& box, int chunk, const TPlace& area, TViewPlace place);
