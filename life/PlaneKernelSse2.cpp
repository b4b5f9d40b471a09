// The bit-plane evolution for any x86-64 processor, two words per register.
#include "life/PlaneKernelBody.h"

namespace life {

void StepGenerationsMooreSse2(const PlaneView& view, const GenerationsMasks& rule)
{
    StepGenerations<2, GenerationsRule::Neighbourhood::Moore>(view, rule);
}

void StepGenerationsVonNeumannSse2(const PlaneView& view, const GenerationsMasks& rule)
{
    StepGenerations<2, GenerationsRule::Neighbourhood::VonNeumann>(view, rule);
}

void StepGenerationsHexagonalSse2(const PlaneView& view, const GenerationsMasks& rule)
{
    StepGenerations<2, GenerationsRule::Neighbourhood::Hexagonal>(view, rule);
}

void StepLifeHistorySse2(const PlaneView& view)
{
    StepLifeHistory<2>(view);
}

}  // namespace life
