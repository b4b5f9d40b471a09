// The tile evolution for every x86-64 processor: SSE2, two rows per register.
#include "life/KernelBody.h"

namespace life {

TileSummary EvolveConwaySse2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<2, Kind::Conway>(input, rule, out);
}

TileSummary EvolveRuleSse2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<2, Kind::Totalistic>(input, rule, out);
}

TileSummary EvolveIsotropicSse2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<2, Kind::Isotropic>(input, rule, out);
}

}  // namespace life
