// The bit-plane evolution for processors with AVX2, four words per register. The build compiles this
// file alone for AVX2; nothing here runs unless the processor says it has it.
#include "life/PlaneKernelBody.h"

namespace life {

GenerationsStepFunction SelectGenerationsStepAvx2(const GenerationsMasks& rule)
{
    return SelectGenerations<4>(rule);
}

void StepLifeHistoryAvx2(const PlaneView& view)
{
    StepLifeHistory<4>(view);
}

}  // namespace life
