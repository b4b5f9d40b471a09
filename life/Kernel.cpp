#include "life/Kernel.h"

#include "life/Hensel.h"
#include "life/RuleTable.h"

#include <atomic>

namespace life {

TileSummary EvolveConwaySse2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveRuleSse2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveConwayAvx2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveRuleAvx2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveIsotropicSse2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveIsotropicAvx2(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveConwayAvx512(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveRuleAvx512(const TileInput&, const RuleMasks&, std::uint64_t*);
TileSummary EvolveTableAvx512(const TileInput&, const RuleMasks&, std::uint64_t*);

namespace {

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The AVX-512 kernel's instructions: the foundation, byte and word lanes, byte permutations and
// multishifts, and bit gathers.
bool HasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bitalg");
    return has;
}

bool Has(InstructionSet set)
{
    return set == InstructionSet::Sse2 || (set == InstructionSet::Avx2 && HasAvx2()) ||
           (set == InstructionSet::Avx512 && HasAvx512());
}

std::atomic<InstructionSet>& Active()
{
    static std::atomic<InstructionSet> set{HasAvx512() ? InstructionSet::Avx512
                                           : HasAvx2() ? InstructionSet::Avx2
                                                       : InstructionSet::Sse2};
    return set;
}

}  // namespace

namespace {

// How each lettered shape is told from the other shapes of its count, in the order of the shape
// numbers (Hensel.h): 1c 1e, 2a 2c 2e 2i 2k 2n, 3a ... 7e.
constexpr std::uint8_t Is(Feature feature)
{
    return static_cast<std::uint8_t>(2 * feature);
}
constexpr std::uint8_t Not(Feature feature)
{
    return static_cast<std::uint8_t>(2 * feature + 1);
}
constexpr std::uint8_t Any = RuleMasks::Always;

constexpr RuleMasks::Term kShapeTerms[ShapeCount] = {
    {Any, Any, Any},   // no neighbours: never a term
    // 1c 1e
    {Not(EdgeCount0), Any, Any}, {Is(EdgeCount0), Any, Any},
    // 2a 2c 2e 2i 2k 2n
    {Is(CornerWithAnEdge), Any, Any}, {Is(AdjacentCorners), Any, Any}, {Is(AdjacentEdges), Any, Any},
    {Is(OppositeEdges), Any, Any}, {Is(EdgeCount0), Not(CornerWithAnEdge), Any}, {Is(OppositeCorners), Any, Any},
    // 3a 3c 3e 3i 3j 3k 3n 3q 3r 3y
    {Is(CornerWithBothEdges), Any, Any}, {Not(EdgeCount0), Not(EdgeCount1), Any}, {Is(EdgeCount0), Is(EdgeCount1), Any},
    {Is(EdgeWithBothCorners), Any, Any}, {Is(EdgeCount1), Not(CornerWithBothEdges), Is(DeadCornerWithBothEdges)},
    {Is(EdgeCount1), Not(DeadEdgeWithBothCorners), Any},
    {Not(EdgeCount1), Not(EdgeWithBothCorners), Is(DeadEdgeWithBothCorners)}, {Is(EdgeCount0), Is(OppositeCorners), Any},
    {Not(EdgeCount0), Is(OppositeEdges), Any}, {Not(EdgeCount1), Not(DeadCornerWithBothEdges), Any},
    // 4a 4c 4e 4i 4j 4k 4n 4q 4r 4t 4w 4y 4z
    {Is(AdjacentEdges), Is(EdgeWithBothCorners), Any}, {Not(EdgeCount2), Not(CornerWithAnEdge), Any},
    {Is(EdgeCount2), Any, Any}, {Not(AdjacentEdges), Is(DeadEdgeWithBothCorners), Any},
    {Is(EdgeCount0), Is(EdgeCount1), Not(CornerWithBothEdges)},
    {Is(AdjacentEdges), Is(AdjacentCorners), Not(CornerWithBothEdges)}, {Is(EdgeCount0), Is(EdgeWithBothCorners), Any},
    {Is(OppositeCorners), Is(CornerWithBothEdges), Any}, {Is(EdgeCount0), Is(CornerWithBothEdges), Any},
    {Is(OppositeEdges), Is(EdgeWithBothCorners), Any}, {Not(AdjacentCorners), Is(DeadCornerWithBothEdges), Any},
    {Is(EdgeCount0), Not(EdgeCount1), Not(EdgeWithBothCorners)}, {Not(AdjacentEdges), Not(AdjacentCorners), Any},
    // 5a 5c 5e 5i 5j 5k 5n 5q 5r 5y
    {Is(DeadCornerWithBothEdges), Any, Any}, {Is(EdgeCount2), Any, Any}, {Is(EdgeCount0), Not(EdgeCount1), Any},
    {Is(DeadEdgeWithBothCorners), Any, Any},
    {Not(OppositeEdges), Is(CornerWithBothEdges), Not(DeadCornerWithBothEdges)},
    {Not(OppositeEdges), Not(EdgeWithBothCorners), Any},
    {Not(OppositeCorners), Is(EdgeWithBothCorners), Not(DeadEdgeWithBothCorners)},
    {Is(EdgeCount0), Not(AdjacentCorners), Any}, {Not(EdgeCount0), Not(AdjacentEdges), Any},
    {Not(OppositeCorners), Not(CornerWithBothEdges), Any},
    // 6a 6c 6e 6i 6k 6n
    {Is(DeadCornerWithAnEdge), Any, Any}, {Not(OppositeCorners), Any, Any}, {Not(OppositeEdges), Any, Any},
    {Not(AdjacentEdges), Any, Any}, {Is(EdgeCount0), Not(DeadCornerWithAnEdge), Any}, {Not(AdjacentCorners), Any, Any},
    // 7c 7e
    {Not(EdgeCount0), Any, Any}, {Is(EdgeCount0), Any, Any},
    {Any, Any, Any},   // eight neighbours: never a term
};

// The shapes of `count` whose outcome differs from the count's base outcome, which is the one
// most of its shapes have; appended as terms.
bool AddTerms(RuleMasks& masks, std::uint64_t shapes, int count, std::uint8_t& terms)
{
    const std::uint64_t all = ShapesOfCount(count);
    const bool base = 2 * __builtin_popcountll(shapes & all) > __builtin_popcountll(all);
    const std::uint64_t differing = (base ? ~shapes : shapes) & all;
    terms = 0;
    for (int shape = FirstShape(count); shape < FirstShape(count + 1); ++shape) {
        if (!(differing >> shape & 1))
            continue;
        const RuleMasks::Term& term = kShapeTerms[shape];
        masks.Terms[masks.Groups[masks.GroupCount].FirstTerm + terms++] = term;
        for (const std::uint8_t literal : term.Literals)
            if (literal != RuleMasks::Always)
                masks.Features |= 1u << (literal / 2);
    }
    return base;
}

}  // namespace

RuleMasks::RuleMasks(const Rule& rule)
    : Conway(rule == ConwayRule), Isotropic(!IsTotalistic(rule))
{
    int terms = 0;
    for (int n = 0; n <= 8; ++n) {
        bool born = (rule.Birth >> n) & 1;
        bool survives = (rule.Survival >> n) & 1;
        const std::uint64_t shapes = ShapesOfCount(n);
        const bool birthByShape = !born && (rule.BirthShapes & shapes);
        const bool survivalByShape = !survives && (rule.SurvivalShapes & shapes);
        if (birthByShape || survivalByShape) {
            Group& group = Groups[GroupCount];
            group = Group{static_cast<std::uint8_t>(n), {}, static_cast<std::uint8_t>(terms), 0, 0};
            for (int bit = 0; bit < 3; ++bit)
                group.CountLiterals[bit] = static_cast<std::uint8_t>(CountBit + 2 * bit + ((n >> bit & 1) ? 0 : 1));
            if (birthByShape)
                born = AddTerms(*this, rule.BirthShapes, n, group.BirthTerms);
            group.FirstTerm = static_cast<std::uint8_t>(terms + group.BirthTerms);
            if (survivalByShape)
                survives = AddTerms(*this, rule.SurvivalShapes, n, group.SurvivalTerms);
            group.FirstTerm = static_cast<std::uint8_t>(terms);
            terms += group.BirthTerms + group.SurvivalTerms;
            ++GroupCount;
        }
        Dead[n] = born ? ~std::uint64_t{0} : 0;
        Flip[n] = born != survives ? ~std::uint64_t{0} : 0;
    }
    const Transitions transitions = TransitionTable(rule);
    for (unsigned rows = 0; rows < 64; ++rows) {
        Table[rows] = 0;
        for (unsigned own = 0; own < 8; ++own)
            Table[rows] |= static_cast<std::uint8_t>(transitions[(rows & 7) | own << 3 | (rows >> 3) << 6] << own);
    }
    ConwayBase = true;
    for (int n = 0; n <= 8; ++n)
        ConwayBase = ConwayBase && Dead[n] == (n == 3 ? ~std::uint64_t{0} : 0) && Flip[n] == (n == 2 ? ~std::uint64_t{0} : 0);
}

EvolveFunction SelectEvolve(const RuleMasks& rule)
{
    const InstructionSet set = Active().load(std::memory_order_relaxed);
    if (set == InstructionSet::Avx512)
        return rule.Conway ? EvolveConwayAvx512 : rule.Isotropic ? EvolveTableAvx512 : EvolveRuleAvx512;
    if (set == InstructionSet::Avx2)
        return rule.Conway ? EvolveConwayAvx2 : rule.Isotropic ? EvolveIsotropicAvx2 : EvolveRuleAvx2;
    return rule.Conway ? EvolveConwaySse2 : rule.Isotropic ? EvolveIsotropicSse2 : EvolveRuleSse2;
}

InstructionSet ActiveInstructionSet()
{
    return Active().load(std::memory_order_relaxed);
}

bool UseInstructionSet(InstructionSet set)
{
    if (!Has(set))
        return false;
    Active().store(set, std::memory_order_relaxed);
    return true;
}

}  // namespace life
