// The tile evolution for processors with AVX2, four rows per register. The build compiles this
// file alone for AVX2; nothing here runs unless the processor says it has it.
#include "life/KernelBody.h"

namespace life {

TileSummary EvolveConwayAvx2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<4, Kind::Conway>(input, rule, out);
}

TileSummary EvolveRuleAvx2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<4, Kind::Totalistic>(input, rule, out);
}

TileSummary EvolveIsotropicAvx2(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<4, Kind::Isotropic>(input, rule, out);
}

}  // namespace life
