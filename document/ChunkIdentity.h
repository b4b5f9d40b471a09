#pragma once
// What a chunk's pattern is: its board's cells identified under the chunk's rule.

#include "document/Document.h"
#include "life/Identify.h"

#include <optional>
#include <stop_token>

// Identifies the pattern cells that a board of `columns` x `rows` holds, run under the chunk's
// rule on the calling thread; nothing when the rule cannot be run here.
std::optional<life::Identity> IdentifyChunk(TChunkRecord& record, int columns, int rows, std::stop_token stop = {});

// The kind as the exporter and the captions spell it: "still life", "oscillator", ...
const char* KindName(life::PatternKind kind);
