#pragma once
// The rule a chunk's board runs under, as the collection gives it just above the pattern: the
// RLE size line's "rule = ..." ("x = 3, y = 3, rule = B3/S23"), or a Life 1.05 "#N" (Conway's
// Life) or "#R 23/3" line. Those lines hold no cells, so they stand in the chunk's prose; of
// several, the last one counts. Without one the board runs Conway's Life.
//
// A rule is of two states (Life-like, isotropic, B0, bounded grids: life/Rule.h) or of more
// (Generations, LifeHistory, Larger than Life: life/StateRule.h); rule tables and the other kinds
// that no engine here runs are named in the problem, and their boards are shown and never run.

#include "document/Pattern.h"
#include "life/Rule.h"
#include "life/StateRule.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

struct TBoardRule {
    // The rule as the collection writes it ("B3/S23" when it names none).
    std::string Text;
    // The two-state rule to run; nothing when the text names a rule of more states, cannot be
    // read or asks for what cannot be run.
    std::optional<life::Rule> Rule;
    // The rule of more than two states to run; nothing when the text names none.
    std::optional<life::StateRule> States;
    // Why it cannot be run, naming the rule; empty when it can.
    std::string Problem;

    // Whether an engine runs the rule, of either kind.
    bool Runs() const { return Rule || States; }
    // The rule's canonical text as Golly writes it, or the collection's text when it cannot be run.
    std::string CanonicalText() const;
    // The number of states the rule's cells have: 2 for a two-state rule or one not run.
    int StateCount() const;
};

// The rule text a line gives for a pattern in `format`, if the line gives one: the rest of an
// RLE size line after "rule =" (Conway's for a size line without a rule), or "B3/S23" for a
// Life 1.05 "#N" line and the rest of a "#R" line.
std::optional<std::string> RuleTextOfLine(std::string_view line, TChunkFormat format);

// The rule of a chunk whose pattern is in `format`, found in its prose (lines joined by '\n').
TBoardRule FindBoardRule(const QString& prose, TChunkFormat format);
// The rule a text names, parsed.
TBoardRule BoardRuleOf(std::string text);
