// The bit-plane evolution for any x86-64 processor, two words per register.
#include "life/PlaneKernelBody.h"

namespace life {

GenerationsStepFunction SelectGenerationsStepSse2(const GenerationsMasks& rule)
{
    return SelectGenerations<2>(rule);
}

void StepLifeHistorySse2(const PlaneView& view)
{
    StepLifeHistory<2>(view);
}

}  // namespace life
