#pragma once
// Integers wider than 64 bits, for what the quadtree reaches beyond them: generations, populations
// and coordinates of patterns far larger than the 32-bit plane. The compilers' 128-bit types, named
// once here so that the pedantic warnings about them are silenced in one place.

#include <cstdint>
#include <string>

namespace life {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

inline constexpr UInt128 UInt128Max = ~UInt128{0};

// The sum, or UInt128Max when it does not fit.
inline UInt128 SaturatingAdd(UInt128 a, UInt128 b)
{
    return a > UInt128Max - b ? UInt128Max : a + b;
}

// The value, or UINT64_MAX when it does not fit.
inline std::uint64_t Saturated64(UInt128 value)
{
    return value > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(value);
}

// Exact decimal digits, as JSON prints integers.
inline std::string DecimalText(UInt128 value)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value);
    return digits;
}

}  // namespace life
