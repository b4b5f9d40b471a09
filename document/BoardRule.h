#pragma once
// The rule a chunk's board runs under, as the collection gives it just above the pattern: the
// RLE size line's "rule = ..." ("x = 3, y = 3, rule = B3/S23"), or a Life 1.05 "#N" (Conway's
// Life) or "#R 23/3" line. Those lines hold no cells, so they stand in the chunk's prose; of
// several, the last one counts. Without one the board runs Conway's Life.

#include "document/Pattern.h"
#include "life/Rule.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

struct TBoardRule {
    // The rule as the collection writes it ("B3/S23" when it names none).
    std::string Text;
    // The rule to run; nothing when the text cannot be read or asks for what cannot be run.
    std::optional<life::Rule> Rule;
    // Why it cannot be run, naming the rule; empty when it can.
    std::string Problem;
};

// The rule text a line gives for a pattern in `format`, if the line gives one: the rest of an
// RLE size line after "rule =" (Conway's for a size line without a rule), or "B3/S23" for a
// Life 1.05 "#N" line and the rest of a "#R" line.
std::optional<std::string> RuleTextOfLine(std::string_view line, TChunkFormat format);

// The rule of a chunk whose pattern is in `format`, found in its prose (lines joined by '\n').
TBoardRule FindBoardRule(const QString& prose, TChunkFormat format);
// The rule a text names, parsed.
TBoardRule BoardRuleOf(std::string text);
