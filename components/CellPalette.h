#pragma once
// TCellPalette: the small object every board view owns and publishes as Palette. It holds one
// number, Size, which drawing does not read, and the colours of the states of a board of more
// than two states. Until those are asked for, every changed cell is painted navy, whatever its
// value; then state 1 is navy and each higher state a fixed colour that reads well on the cream
// board, or, for the dying states of a Generations rule, a shade from navy towards the cream.

#include "platform/Graphics.h"

#include <QObject>

#include <array>
#include <cstdint>

using TPaletteSize = std::uint16_t;   // 2 to 256

class TCellPalette : public QObject {
    Q_OBJECT
    // Read and written straight through the field, with no access functions of its own.
    Q_PROPERTY(TPaletteSize Size MEMBER FSize)

public:
    TCellPalette();

    // Whether painted cells take the colour of their state.
    bool ColorsStates() const { return FColorsStates; }
    // The colour of a painted cell holding `state` (its lowest eight bits): navy for 0 and 1.
    TColor StateColor(std::int32_t state) const
    {
        return FColors[static_cast<std::size_t>(state) & 255];
    }
    // Cells take their state's colour, the higher states their fixed colours.
    void UseFixedColors();
    // A Generations rule of `states` states (3 to 256): states 2 to states - 1 die away, fading
    // from navy towards the cream in even steps; states beyond keep their fixed colours.
    void UseFadingColors(int states);

private:
    void FillFixedColors();

    TPaletteSize FSize = 256;
    bool FColorsStates = false;
    std::array<TColor, 256> FColors{};
};
