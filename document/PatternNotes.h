#pragma once
// A pattern's name and comments, as the lines just above it in the chunk's prose give them.

struct TChunkRecord;

// Fills the record's PatternName and PatternComments from its prose and format. Above an RLE size
// line (the prose's last line) the "#N", "#C" and "#O" lines right above it count; above a Life
// 1.05 picture the "#N name" and "#D" lines among the "#" lines that end the prose ("#N" alone
// names the rule, not the pattern). Other patterns have none.
void FindPatternNotes(TChunkRecord& record);
