#pragma once
// What a board is called where it is shown: the name the collection gives its pattern, then what
// the pattern has been identified as, each when it is known. The tooltip shows them a line each,
// the caption under the board on one line.

#include <QStringList>

struct TChunkRecord;

QStringList BoardTitle(const TChunkRecord& record);
