// The tile evolution for processors with AVX-512 and its byte permutations (VBMI) and bit
// gathers (BITALG), eight rows per register. The build compiles this file alone for them; nothing
// here runs unless the processor says it has all of them.
//
// Conway's Life and the other outer-totalistic rules run the bit-sliced body of KernelBody.h,
// which the compiler folds into three-input logic instructions. Any other rule of the Moore
// neighbourhood runs as a lookup of its whole truth table, 64 cells of a row at once, with the
// same instructions whatever the rule:
// - for every row, one byte per cell holds the row's three cells around it (its west
//   neighbour, itself and its east neighbour), gathered from the row word by a multishift;
// - the byte of the row above and that of the row below (moved up by three bits) make a 6-bit
//   index into a 64-byte table, looked up for all 64 cells by one byte permutation; the byte found
//   holds the outcome for each of the 8 values of the cell's own row of three;
// - a bit gather picks, for each cell, the bit of its own row's value out of its byte, which
//   yields the next generation's row as a 64-bit mask.
#include "life/KernelBody.h"

#include <immintrin.h>

namespace life {

TileSummary EvolveConwayAvx512(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<8, Kind::Conway>(input, rule, out);
}

TileSummary EvolveRuleAvx512(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    return EvolveTile<8, Kind::Totalistic>(input, rule, out);
}

namespace {

// The control bytes of the multishifts: byte j starts reading at bit j - shift of its source.
// The sources are the row's west-neighbour word in lanes 0 to 6 (bit i is cell i - 1) and its
// east-neighbour word in lane 7 (bit i is cell i + 1), so that bytes 0 to 55 start at j - shift
// of the first and bytes 56 to 63 at j - 2 - shift of the second, and no byte reads past a
// lane's end.
__m512i ShiftControl(int shift)
{
    alignas(64) std::uint8_t control[64];
    for (int j = 0; j < 64; ++j)
        control[j] = static_cast<std::uint8_t>((j - shift - (j >= 56 ? 2 : 0)) & 63);
    return _mm512_load_si512(control);
}

// The multishift and the byte permutation in their zero-masked forms with every byte kept, the
// same instructions; the unmasked forms of the compiler's header read an undefined register.
constexpr __mmask64 EveryByte = ~__mmask64{0};

__m512i Multishift(__m512i control, __m512i source)
{
    return _mm512_maskz_multishift_epi64_epi8(EveryByte, control, source);
}

__m512i Permute(__m512i index, __m512i table)
{
    return _mm512_maskz_permutexvar_epi8(EveryByte, index, table);
}

// Bitwise select: a where mask is set, b elsewhere.
__m512i Select(__m512i mask, __m512i a, __m512i b)
{
    return _mm512_ternarylogic_epi64(a, b, mask, 0xE4);
}

}  // namespace

TileSummary EvolveTableAvx512(const TileInput& input, const RuleMasks& rule, std::uint64_t* out)
{
    const __m512i lowControl = ShiftControl(0);
    const __m512i highControl = ShiftControl(3);
    const __m512i lowBits = _mm512_set1_epi8(0x07);
    // Bits 3 to 5 of byte j: j modulo 8, the byte's place in its lane, for the bit gather.
    alignas(64) std::uint8_t place[64];
    for (int j = 0; j < 64; ++j)
        place[j] = static_cast<std::uint8_t>((j & 7) << 3);
    const __m512i bytePlace = _mm512_load_si512(place);
    const __m512i table = _mm512_loadu_si512(rule.Table);

    // Each row's bytes of three cells: in bits 0 to 2 (low) and in bits 3 to 5 (high).
    struct Window {
        __m512i Low, High;
    };
    const auto window = [&](std::uint64_t row, std::uint64_t westWord, std::uint64_t eastWord) {
        const std::uint64_t w = (row << 1) | (westWord >> 63);
        const std::uint64_t e = (row >> 1) | (eastWord << 63);
        const __m512i source = _mm512_mask_set1_epi64(_mm512_set1_epi64(static_cast<long long>(w)), 0x80,
                                                      static_cast<long long>(e));
        return Window{Multishift(lowControl, source), Multishift(highControl, source)};
    };

    const std::uint64_t* centre = input.In[0];
    const std::uint64_t* west = input.In[1 + West];
    const std::uint64_t* east = input.In[1 + East];
    constexpr int Last = TileSize - 1;
    Window above = window(input.In[1 + North][Last], input.In[1 + NorthWest][Last], input.In[1 + NorthEast][Last]);
    Window here = window(centre[0], west[0], east[0]);

    std::uint64_t changed = 0, any = 0;
    std::uint64_t changedTop = 0, changedBottom = 0;
    for (int y = 0; y < TileSize; ++y) {
        const Window below = y < Last ? window(centre[y + 1], west[y + 1], east[y + 1])
                                      : window(input.In[1 + South][0], input.In[1 + SouthWest][0], input.In[1 + SouthEast][0]);
        const __m512i index = Select(lowBits, above.Low, below.High);
        const __m512i outcomes = Permute(index, table);
        const __m512i own = Select(lowBits, here.Low, bytePlace);
        const std::uint64_t next = _mm512_bitshuffle_epi64_mask(outcomes, own);
        const std::uint64_t difference = next ^ out[y];
        if (y == 0)
            changedTop = difference;
        if (y == Last)
            changedBottom = difference;
        changed |= difference;
        any |= next;
        out[y] = next;
        above = here;
        here = below;
    }
    return TileSummary{any != 0, changed != 0, SideBits(out[0], out[Last], any),
                       SideBits(changedTop, changedBottom, changed)};
}

}  // namespace life
