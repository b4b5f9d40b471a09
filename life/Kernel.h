#pragma once
// The evolution of one tile by one generation, in the fastest form the processor offers.

#include "life/Rule.h"
#include "life/Tile.h"

#include <cstdint>

namespace life {

// The rows of one tile and its neighbours in the current generation: In[0] the tile itself,
// In[1 + d] its neighbour in direction d.
struct TileInput {
    const std::uint64_t* In[1 + DirectionCount];
};

// Cheap facts about a cell's neighbours, each one bit-plane, that together with the count of live
// neighbours tell every shape of Hensel's notation apart (KernelBody.h computes them):
// the number of live edge neighbours (N, E, S, W) in three bits; whether two live edges are
// adjacent or opposite; the same for live corners; whether a live corner has both of its edges
// alive, whether a live edge has both of its corners alive, and whether a live corner has an edge
// alive; and the last three for the dead neighbours.
enum Feature : std::uint8_t {
    EdgeCount0, EdgeCount1, EdgeCount2, AdjacentEdges, OppositeEdges, AdjacentCorners,
    OppositeCorners, CornerWithBothEdges, EdgeWithBothCorners, CornerWithAnEdge,
    DeadCornerWithBothEdges, DeadEdgeWithBothCorners, DeadCornerWithAnEdge, FeatureCount
};

// The rule as whole-word masks, for rules other than Conway's: Dead[n] is all ones when a dead
// cell with n neighbours is born, Flip[n] the same for Survival xor Birth.
//
// An isotropic rule starts from such masks and, for each count whose outcome depends on the
// shape, corrects them: the neighbourhoods of the shapes listed for that count flip the
// outcome. Each shape is recognised, among the neighbourhoods of its count, by a product of at
// most three features or their negations (a literal: 2 * feature + 1 for the negation; Always
// fills a shorter product). The count is told by three literals too: CountBit + 2b is bit b of the
// neighbour count, CountBit + 2b + 1 its negation.
struct RuleMasks {
    static constexpr std::uint8_t Always = 2 * FeatureCount;
    static constexpr std::uint8_t CountBit = Always + 1;
    static constexpr int LiteralCount = CountBit + 6;
    struct Term {
        std::uint8_t Literals[3];
    };
    struct Group {
        std::uint8_t Count;          // 1 to 7
        std::uint8_t CountLiterals[3];
        std::uint8_t FirstTerm;      // its terms: births of dead cells, then survivals of live ones
        std::uint8_t BirthTerms;
        std::uint8_t SurvivalTerms;
    };

    std::uint64_t Dead[9];
    std::uint64_t Flip[9];
    bool Conway = true;
    bool Isotropic = false;
    bool ConwayBase = false;      // Dead and Flip are Conway's
    std::uint32_t Features = 0;   // bit f: some term needs feature f
    int GroupCount = 0;
    Group Groups[7];
    Term Terms[49];
    // The whole rule as a table for the AVX-512 lookup (KernelAvx512.cpp): bit v of byte
    // t is the next state of a cell whose row above holds bits 0 to 2 of t and whose row below
    // holds bits 3 to 5 (west to east), and whose own row of three is v.
    std::uint8_t Table[64];

    explicit RuleMasks(const Rule& rule);
};

// Writes the next generation of the tile into `out`, which holds the generation before the
// input (the one two steps before the result), and says how the result compares with it.
using EvolveFunction = TileSummary (*)(const TileInput& input, const RuleMasks& rule, std::uint64_t* out);

// The evolution for the rule on this processor: AVX-512 when it has it (with its byte
// permutations and bit gathers), AVX2 when it has that, SSE2 otherwise; a version specialised for
// Conway's Life, the rule nearly every pattern runs, one for the other outer-totalistic rules and
// one for isotropic rules. None is for rules with B0 (B0Rules.h).
EvolveFunction SelectEvolve(const RuleMasks& rule);

// Which instruction set SelectEvolve uses: the processor's best by default. Benchmarks and tests
// set it to measure and check one against the other; turning on a set the processor lacks is
// refused. The choice is the whole process's and takes effect at the next step. The sets are
// ordered: each one's processors have the ones before it, and engines without an AVX-512 version
// run their AVX2 one under it.
enum class InstructionSet { Sse2, Avx2, Avx512 };
InstructionSet ActiveInstructionSet();
bool UseInstructionSet(InstructionSet set);

}  // namespace life
