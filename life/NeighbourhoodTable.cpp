#include "life/NeighbourhoodTable.h"

#include "life/RuleTable.h"

namespace life {

NeighbourhoodTable MakeNeighbourhoodTable(const Rule& rule)
{
    // The rule's own transitions, its shapes included: the same numbering of the neighbourhood.
    return TransitionTable(rule);
}

}  // namespace life
