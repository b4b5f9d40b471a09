#pragma once
// The vectors of 64-bit words that the kernels' bodies (KernelBody.h, PlaneKernelBody.h) compute
// with, Lanes words to a vector, with their loads and stores. Each instruction set's file includes
// this under its own target, so everything here has internal linkage and is inlined, so that the
// linker never trades one file's copy for the other's.

#include <cstdint>

namespace life {
namespace {

// The vector type itself; the compiler takes a size that depends on a template's argument in a
// type of its own, not in a class that uses it.
template <int Lanes>
struct VectorOfWords {
    typedef std::uint64_t Type __attribute__((vector_size(8 * Lanes)));
};

template <int Lanes>
struct WordVector {
    using V = typename VectorOfWords<Lanes>::Type;

    // Lanes words from `p` on, which need not be aligned.
    inline __attribute__((always_inline)) static V Load(const std::uint64_t* p)
    {
        V v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    }
    inline __attribute__((always_inline)) static void Store(std::uint64_t* p, V v)
    {
        __builtin_memcpy(p, &v, sizeof v);
    }
    // The word in every lane.
    inline __attribute__((always_inline)) static V Splat(std::uint64_t word)
    {
        V v;
        for (int i = 0; i < Lanes; ++i)
            v[i] = word;
        return v;
    }
    // The union of the lanes' bits.
    inline __attribute__((always_inline)) static std::uint64_t Any(V v)
    {
        std::uint64_t any = 0;
        for (int i = 0; i < Lanes; ++i)
            any |= v[i];
        return any;
    }
};

// A count of neighbours, 0 to 8, in bit-planes.
template <class V>
struct Count {
    V N0, N1, N2, N3;
};

// The count of each cell's eight neighbours from the sums of three cells of the row above
// (a1 a0) and of the row below (b1 b0), and of the two beside the cell in its own row (m1 m0):
// two full adders and the carries' sum.
template <class V>
inline __attribute__((always_inline)) Count<V> AddRowSums(V a0, V a1, V b0, V b1, V m0, V m1)
{
    const V x = a0 ^ b0;
    const V carry = (a0 & b0) | (x & m0);
    const V t = a1 ^ b1;
    const V twos = t ^ m1;
    const V fours = (a1 & b1) | (t & m1);
    const V more = twos & carry;
    return {x ^ m0, twos ^ carry, fours ^ more, fours & more};
}

}  // namespace
}  // namespace life
