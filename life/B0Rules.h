#pragma once
// The rules the engine steps a rule with. A rule with B0 (birth on no live neighbours) would
// bring the whole unbounded plane to life at once; the engine, like Golly, steps it as rules
// without B0 that keep the pattern finite:
// - with S8 as well, the plane stays alive once it has come alive, and the rule is stepped as
//   its dual: the live cells shown are the dead cells of that live plane, evolving by the rule;
// - without S8 the plane strobes, alive on odd generations and dead on even ones; the even
//   generations are stepped by the rule's inverse, which gives the odd generation's dead cells,
//   and the odd ones by its reverse, which gives the next even generation's live cells from them.
// So an even generation of a rule with B0 but not S8 shows its real cells, and an odd one the
// dead cells of its live plane, as Golly shows them.

#include "life/Rule.h"

namespace life {

struct SteppedRules {
    Rule Even;   // steps generation 2k to 2k + 1
    Rule Odd;    // steps generation 2k + 1 to 2k + 2
};

// Neither rule has B0; both keep the rule's grid.
SteppedRules RulesToStep(const Rule& rule);

}  // namespace life
