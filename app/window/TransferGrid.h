#pragma once
// Showing a chunk's decoded pattern on its board view.

class TCellDraw;
struct TChunkRecord;
struct TPattern;

// Sizes `view` to H + 2 rows and W + 2 columns (both at most 2147483647) of dead cells, and
// gives it the pattern's cells of every state; column 0 and row 0 stay an empty margin, and cells
// beyond the part of the board the view holds stay out (the record keeps them).
void TransferGrid(TCellDraw& view, const TPattern& pattern);
// The transfer of a chunk's pattern, its dying states first given their fading colours when its
// rule is a Generations rule.
void TransferChunk(TCellDraw& view, TChunkRecord& record);
