#pragma once
// What a collection says about a chunk's pattern in the lines that head it: the name and the
// comments of the "#" lines just above the pattern in the chunk's prose. Those lines hold no
// cells, so they stand in the prose.

#include "document/Pattern.h"

#include <QString>
#include <QStringList>

#include <string>

struct TChunkRecord;

struct TPatternNotes {
    // The pattern's name; empty when there is none.
    QString Name;
    // The comment lines whole, tag included ("#C a comment", "#D a description").
    QStringList Comments;

    // The notes as RLE's header lines, "#N name" and "#C comment", each ending with LF, in UTF-8.
    std::string RleLines() const;
};

// The notes of a chunk whose pattern is in `format`, found in its prose (lines joined by '\n').
// Above an RLE size line (the prose's last line) the "#N", "#C", "#c" and "#O" lines right above
// it count; above a Life 1.05 picture the "#N name" and "#D" lines among the "#" lines that end
// the prose ("#N" alone names the rule, not the pattern). Other patterns have none.
TPatternNotes FindPatternNotes(const QString& prose, TChunkFormat format);
// Fills the record's PatternName and PatternComments from its prose and format.
void FindPatternNotes(TChunkRecord& record);
