#include "life/Kernel.h"

#include <atomic>

namespace life {

TileSummary EvolveConwaySse2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveRuleSse2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveConwayAvx2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveRuleAvx2(const TileInput&, const RuleMasks&, std::uint64_t*);

namespace {

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

std::atomic<InstructionSet>& Active()
{
    static std::atomic<InstructionSet> set{HasAvx2() ? InstructionSet::Avx2 : InstructionSet::Sse2};
    return set;
}

}  // namespace

RuleMasks::RuleMasks(const Rule& rule)
    : Conway(rule == ConwayRule)
{
    for (int n = 0; n <= 8; ++n) {
        const bool born = (rule.Birth >> n) & 1;
        const bool survives = (rule.Survival >> n) & 1;
        Dead[n] = born ? ~std::uint64_t{0} : 0;
        Flip[n] = born != survives ? ~std::uint64_t{0} : 0;
    }
}

EvolveFunction SelectEvolve(const RuleMasks& rule)
{
    if (Active().load(std::memory_order_relaxed) == InstructionSet::Avx2)
        return rule.Conway ? EvolveConwayAvx2 : EvolveRuleAvx2;
    return rule.Conway ? EvolveConwaySse2 : EvolveRuleSse2;
}

InstructionSet ActiveInstructionSet()
{
    return Active().load(std::memory_order_relaxed);
}

bool UseInstructionSet(InstructionSet set)
{
    if (set == InstructionSet::Avx2 && !HasAvx2())
        return false;
    Active().store(set, std::memory_order_relaxed);
    return true;
}

}  // namespace life
