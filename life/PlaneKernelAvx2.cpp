// The bit-plane evolution for processors with AVX2, four words per register. The build compiles this
// file alone for AVX2; nothing here runs unless the processor says it has it.
#include "life/PlaneKernelBody.h"

namespace life {

void StepGenerationsMooreAvx2(const PlaneView& view, const GenerationsMasks& rule)
{
    StepGenerations<4, GenerationsRule::Neighbourhood::Moore>(view, rule);
}

void StepGenerationsVonNeumannAvx2(const PlaneView& view, const GenerationsMasks& rule)
{
    StepGenerations<4, GenerationsRule::Neighbourhood::VonNeumann>(view, rule);
}

void StepGenerationsHexagonalAvx2(const PlaneView& view, const GenerationsMasks& rule)
{
    StepGenerations<4, GenerationsRule::Neighbourhood::Hexagonal>(view, rule);
}

void StepLifeHistoryAvx2(const PlaneView& view)
{
    StepLifeHistory<4>(view);
}

}  // namespace life
