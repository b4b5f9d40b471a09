#pragma once
// TCellPalette: the small object every board view owns and publishes as Palette. It holds one
// number, Size; drawing does not read it.

#include <QObject>

#include <cstdint>

using TPaletteSize = std::uint16_t;   // 2 to 256

class TCellPalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Size READ Size WRITE SetSize)

public:
    TCellPalette() = default;

    int Size() const { return FSize; }
    void SetSize(int size) { FSize = static_cast<TPaletteSize>(size); }

private:
    TPaletteSize FSize = 256;
};
