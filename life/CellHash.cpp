// The translation-following cell hash: arithmetic modulo 2^61 - 1 and tables of the bases'
// powers, so that hashing a generation costs a multiplication and an addition per cell.

#include "life/CellHash.h"

#include <array>

namespace life {

namespace {

constexpr std::uint64_t Prime = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t BaseA = 0x1c6b2f3a9d4e5b71 % Prime;
constexpr std::uint64_t BaseB = 0x0f3d81c26a5947e3 % Prime;

// GCC's and Clang's 128-bit integers, marked as the extension they are.
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t Multiply(std::uint64_t a, std::uint64_t b)
{
    const Wide product = static_cast<Wide>(a) * b;
    const std::uint64_t sum = static_cast<std::uint64_t>(product & Prime) + static_cast<std::uint64_t>(product >> 61);
    return sum >= Prime ? sum - Prime : sum;
}

constexpr std::uint64_t Add(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t sum = a + b;
    return sum >= Prime ? sum - Prime : sum;
}

// base^exponent for any exponent: the multiplicative group has order Prime - 1.
std::uint64_t Power(std::uint64_t base, std::int64_t exponent)
{
    constexpr std::int64_t order = static_cast<std::int64_t>(Prime - 1);
    auto e = static_cast<std::uint64_t>(((exponent % order) + order) % order);
    std::uint64_t result = 1;
    for (; e; e >>= 1) {
        if (e & 1)
            result = Multiply(result, base);
        base = Multiply(base, base);
    }
    return result;
}

// base^e for 0 <= e < 2^24 from two tables of 4096 entries: base^(low 12 bits) times
// base^(4096 * high 12 bits).
class PowerTable {
public:
    static constexpr std::int64_t Reach = std::int64_t{1} << 24;

    explicit PowerTable(std::uint64_t base)
    {
        low_[0] = high_[0] = 1;
        for (std::size_t i = 1; i < Size; ++i)
            low_[i] = Multiply(low_[i - 1], base);
        const std::uint64_t step = Multiply(low_[Size - 1], base);
        for (std::size_t i = 1; i < Size; ++i)
            high_[i] = Multiply(high_[i - 1], step);
        base_ = base;
    }

    std::uint64_t operator()(std::int64_t e) const
    {
        if (e >= 0 && e < static_cast<std::int64_t>(Size)) [[likely]]
            return low_[static_cast<std::size_t>(e)];
        if (e < 0 || e >= Reach)
            return Power(base_, e);
        return Multiply(low_[static_cast<std::size_t>(e) & (Size - 1)], high_[static_cast<std::size_t>(e) >> 12]);
    }

private:
    static constexpr std::size_t Size = 4096;
    std::array<std::uint64_t, Size> low_{};
    std::array<std::uint64_t, Size> high_{};
    std::uint64_t base_ = 0;
};

const PowerTable& PowersA()
{
    static const PowerTable table(BaseA);
    return table;
}

const PowerTable& PowersB()
{
    static const PowerTable table(BaseB);
    return table;
}

}  // namespace

CellHash CellHash::Of(std::span<const Cell> cells, Cell origin)
{
    const PowerTable& a = PowersA();
    const PowerTable& b = PowersB();
    // Cells come row by row in the universe's order, so B^y is looked up once per row.
    std::uint64_t sum = 0;
    std::int64_t row = INT64_MIN;
    std::uint64_t rowPower = 0;
    for (const Cell& cell : cells) {
        const std::int64_t y = std::int64_t{cell.Y} - origin.Y;
        if (y != row) {
            row = y;
            rowPower = b(y);
        }
        sum = Add(sum, Multiply(a(std::int64_t{cell.X} - origin.X), rowPower));
    }
    return CellHash(sum);
}

CellHash CellHash::Shifted(std::int64_t dx, std::int64_t dy) const
{
    return CellHash(Multiply(value_, Multiply(Power(BaseA, dx), Power(BaseB, dy))));
}

CellHash CellHash::operator+(CellHash other) const
{
    return CellHash(Add(value_, other.value_));
}

CellHash CellHash::operator-(CellHash other) const
{
    return CellHash(Add(value_, Prime - other.value_));
}

bool SameMoved(std::span<const Cell> now, std::span<const Cell> before, std::int64_t dx, std::int64_t dy)
{
    if (now.size() != before.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].X != before[i].X + dx || now[i].Y != before[i].Y + dy)
            return false;
    return true;
}

}  // namespace life
