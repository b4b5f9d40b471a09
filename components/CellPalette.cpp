#include "components/CellPalette.h"

namespace {

// Colours of the states from 2 on, dark or strong enough to read on the cream beside navy and
// each other; states past the list take them again in turn.
constexpr TColor kFixedColors[] = {
    0x000000C8,   // red
    0x00008000,   // green
    0x000070E0,   // orange
    0x00800080,   // purple
    0x00808000,   // teal
    0x0013458B,   // brown
    0x00C000C0,   // magenta
    0x00008080,   // olive
    0x00FF6000,   // blue
    0x00000080,   // maroon
    0x00404040,   // dark gray
    0x00606000,   // dark teal
};

TColor Mix(TColor from, TColor to, int step, int steps)
{
    TColor mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        mixed |= static_cast<TColor>(a + (b - a) * step / steps) << shift;
    }
    return mixed;
}

} // namespace

TCellPalette::TCellPalette()
{
    FillFixedColors();
}

void TCellPalette::UseFixedColors()
{
    FillFixedColors();
    FColorsStates = true;
}

void TCellPalette::FillFixedColors()
{
    FColors[0] = clNavy;
    FColors[1] = clNavy;
    for (std::size_t state = 2; state < FColors.size(); ++state)
        FColors[state] = kFixedColors[(state - 2) % std::size(kFixedColors)];
}

void TCellPalette::UseFadingColors(int states)
{
    UseFixedColors();
    // State s of n fades s - 1 steps of n - 1 towards the cream, so the last dying state is still
    // a step away from it.
    for (int state = 2; state < states && state < static_cast<int>(FColors.size()); ++state)
        FColors[static_cast<std::size_t>(state)] = Mix(clNavy, clCream, state - 1, states - 1);
}
