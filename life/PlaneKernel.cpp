#include "life/PlaneKernel.h"

#include "life/Kernel.h"

namespace life {

GenerationsStepFunction SelectGenerationsStepSse2(const GenerationsMasks&);
GenerationsStepFunction SelectGenerationsStepAvx2(const GenerationsMasks&);
void StepLifeHistorySse2(const PlaneView&);
void StepLifeHistoryAvx2(const PlaneView&);

int GenerationsPlanes(int states)
{
    int planes = 1;
    for (int ages = states - 2; ages > 0; ages >>= 1)
        ++planes;
    return planes;
}

GenerationsMasks::GenerationsMasks(const GenerationsRule& rule)
    : AgePlanes(GenerationsPlanes(rule.States) - 1),
      LastAge(static_cast<std::uint32_t>(rule.States - 2)),
      Around(rule.Around)
{
    for (int n = 0; n <= 8; ++n) {
        const bool born = (rule.Birth >> n) & 1;
        const bool survives = (rule.Survival >> n) & 1;
        Dead[n] = born ? ~std::uint64_t{0} : 0;
        Flip[n] = born != survives ? ~std::uint64_t{0} : 0;
    }
}

GenerationsStepFunction SelectGenerationsStep(const GenerationsMasks& rule)
{
    return ActiveInstructionSet() >= InstructionSet::Avx2 ? SelectGenerationsStepAvx2(rule)
                                                          : SelectGenerationsStepSse2(rule);
}

LifeHistoryStepFunction SelectLifeHistoryStep()
{
    return ActiveInstructionSet() >= InstructionSet::Avx2 ? StepLifeHistoryAvx2 : StepLifeHistorySse2;
}

}  // namespace life
