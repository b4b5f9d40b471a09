#pragma once
// TCellPalette: the small object every board view owns and publishes as Palette. It holds one
// number, Size; drawing does not read it.

#include <QObject>

#include <cstdint>

using TPaletteSize = std::uint16_t;   // 2 to 256

class TCellPalette : public QObject {
    Q_OBJECT
    // Read and written straight through the field, with no access functions of its own.
    Q_PROPERTY(TPaletteSize Size MEMBER FSize)

public:
    TCellPalette() = default;

private:
    TPaletteSize FSize = 256;
};
