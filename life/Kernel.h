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

// The rule as whole-word masks, for rules other than Conway's: Dead[n] is all ones when a dead
// cell with n neighbours is born, Flip[n] the same for Survival xor Birth.
struct RuleMasks {
    std::uint64_t Dead[9];
    std::uint64_t Flip[9];
    bool Conway = true;

    explicit RuleMasks(const Rule& rule);
};

// Writes the next generation of the tile into `out`, which holds the generation before the
// input (the one two steps before the result), and says how the result compares with it.
using EvolveFunction = TileSummary (*)(const TileInput& input, const RuleMasks& rule, std::uint64_t* out);

// The evolution for the rule on this processor: AVX2 when it has it, SSE2 otherwise, and a
// version specialised for Conway's Life, the rule nearly every pattern runs.
EvolveFunction SelectEvolve(const RuleMasks& rule);

// Which instruction set SelectEvolve uses: the processor's best by default. Benchmarks and tests
// set it to measure and check one against the other; turning AVX2 on where the processor lacks
// it is refused. The choice is the whole process's and takes effect at the next step.
enum class InstructionSet { Sse2, Avx2 };
InstructionSet ActiveInstructionSet();
bool UseInstructionSet(InstructionSet set);

}  // namespace life
