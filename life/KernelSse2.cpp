// The tile evolution for every x86-64 processor: SSE2, two rows per register.
#include "life/KernelBody.h"

namespace life {

TileSummary EvolveConwaySse2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<2, true>(input, rule, out);
}

TileSummary EvolveRuleSse2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<2, false>(input, rule, out);
}

}  // namespace life
