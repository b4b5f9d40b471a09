#pragma once
// What a collection says about a chunk's pattern in the lines that head it: RLE's "#N" line (the
// pattern's name) and its "#C" and "#c" lines (comments), or Life 1.05's "#D" lines (its
// description). Those lines hold no cells, so they stand in the chunk's prose, just above the
// pattern.

#include "document/Pattern.h"

#include <QString>
#include <QStringList>

#include <string>

struct TPatternNotes {
    // The name of the first "#N" line; empty when there is none.
    QString Name;
    // The comments and descriptions, without their "#C", "#c" or "#D".
    QStringList Comments;

    // The notes as RLE's header lines, "#N name" and "#C comment", each ending with LF, in UTF-8.
    std::string RleLines() const;
};

// The notes of a chunk whose pattern is in `format`, found in its prose (lines joined by '\n');
// none for a chunk without a pattern.
TPatternNotes FindPatternNotes(const QString& prose, TChunkFormat format);
