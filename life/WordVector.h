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

}  // namespace
}  // namespace life
