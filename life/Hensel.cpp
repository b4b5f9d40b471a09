#include "life/Hensel.h"

#include <array>

namespace life {

namespace {

// One neighbourhood of every lettered shape, as three rows from the north with the centre as
// '.'; the letters follow Hensel's table as Golly and LifeWiki draw it.
struct Example {
    int Count;
    char Letter;
    const char* Rows;
};

constexpr Example kExamples[] = {
    {1, 'c', "O../.../..."}, {1, 'e', ".O./.../..."},
    {2, 'a', "OO./.../..."}, {2, 'c', "O.O/.../..."}, {2, 'e', ".O./O../..."},
    {2, 'i', ".../O.O/..."}, {2, 'k', "..O/O../..."}, {2, 'n', "..O/.../O.."},
    {3, 'a', "OO./O../..."}, {3, 'c', "O.O/.../O.."}, {3, 'e', ".O./O.O/..."},
    {3, 'i', "OOO/.../..."}, {3, 'j', ".OO/O../..."}, {3, 'k', ".O./..O/O.."},
    {3, 'n', "O.O/O../..."}, {3, 'q', ".OO/.../O.."}, {3, 'r', "O../O.O/..."},
    {3, 'y', "O../..O/O.."},
    {4, 'a', "OOO/O../..."}, {4, 'c', "O.O/.../O.O"}, {4, 'e', ".O./O.O/.O."},
    {4, 'i', "O.O/O.O/..."}, {4, 'j', ".O./O.O/O.."}, {4, 'k', "OO./..O/O.."},
    {4, 'n', "OOO/.../O.."}, {4, 'q', ".OO/..O/O.."}, {4, 'r', "OO./O.O/..."},
    {4, 't', "O../O.O/O.."}, {4, 'w', ".OO/O../O.."}, {4, 'y', "O.O/..O/O.."},
    {4, 'z', "..O/O.O/O.."},
    {5, 'a', "OOO/O../O.."}, {5, 'c', "OO./O.O/.O."}, {5, 'e', "OOO/.../O.O"},
    {5, 'i', "OOO/O.O/..."}, {5, 'j', "OOO/..O/O.."}, {5, 'k', "O.O/..O/OO."},
    {5, 'n', "OO./O.O/O.."}, {5, 'q', ".OO/O.O/O.."}, {5, 'r', "O.O/O.O/O.."},
    {5, 'y', "O.O/O.O/.O."},
    {6, 'a', "OOO/O.O/O.."}, {6, 'c', "OOO/O.O/.O."}, {6, 'e', "OOO/O../O.O"},
    {6, 'i', "O.O/O.O/O.O"}, {6, 'k', "OOO/..O/OO."}, {6, 'n', ".OO/O.O/OO."},
    {7, 'c', "OOO/O.O/OO."}, {7, 'e', "OOO/O.O/O.O"},
};

constexpr int kFirst[10] = {0, 1, 3, 9, 19, 32, 42, 48, 50, 51};

unsigned MaskOf(const char* rows)
{
    // The rows' eight cells other than the centre, in the order of the mask's bits.
    constexpr int kAt[8] = {0, 1, 2, 4, 6, 8, 9, 10};
    unsigned mask = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (rows[kAt[bit]] == 'O')
            mask |= 1u << bit;
    return mask;
}

// The neighbour at (dx, dy) as a bit of the mask, and back.
int BitAt(int dx, int dy)
{
    const int index = (dy + 1) * 3 + (dx + 1);
    return index < 4 ? index : index - 1;
}

unsigned Transformed(unsigned mask, int symmetry)
{
    constexpr int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    constexpr int kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    unsigned out = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(mask >> bit & 1))
            continue;
        int x = kDx[bit], y = kDy[bit];
        if (symmetry & 4)
            x = -x;
        for (int turn = 0; turn < (symmetry & 3); ++turn) {
            const int t = x;
            x = -y;
            y = t;
        }
        out |= 1u << BitAt(x, y);
    }
    return out;
}

struct Tables {
    std::array<std::uint8_t, 256> Shape{};
    std::array<char, ShapeCount> Letter{};

    Tables()
    {
        Shape[0] = 0;
        Shape[255] = ShapeCount - 1;
        int shape = 1;
        for (const Example& example : kExamples) {
            Letter[shape] = example.Letter;
            const unsigned mask = MaskOf(example.Rows);
            for (int symmetry = 0; symmetry < 8; ++symmetry)
                Shape[Transformed(mask, symmetry)] = static_cast<std::uint8_t>(shape);
            ++shape;
        }
    }
};

const Tables& TheTables()
{
    static const Tables tables;
    return tables;
}

}  // namespace

int ShapeOf(unsigned neighbours)
{
    return TheTables().Shape[neighbours & 255];
}

int ShapeCountOf(int shape)
{
    int count = 0;
    while (kFirst[count + 1] <= shape)
        ++count;
    return count;
}

char ShapeLetter(int shape)
{
    return TheTables().Letter[static_cast<std::size_t>(shape)];
}

int FirstShape(int count)
{
    return kFirst[count];
}

int ShapeNamed(int count, char letter)
{
    for (int shape = kFirst[count]; shape < kFirst[count + 1]; ++shape)
        if (letter && ShapeLetter(shape) == letter)
            return shape;
    return -1;
}

std::uint64_t ShapesOfCount(int count)
{
    return ((std::uint64_t{1} << kFirst[count + 1]) - 1) & ~((std::uint64_t{1} << kFirst[count]) - 1);
}

}  // namespace life
