#pragma once
// A control's place in a scroll box's content, in pixels. Tops and heights are 64-bit: a
// document can be far taller than a widget coordinate reaches.

#include <cstdint>

struct TPlace {
    int Left = 0;
    std::int64_t Top = 0;
    int Width = 0;
    std::int64_t Height = 0;

    int Right() const { return Left + Width; }
    std::int64_t Bottom() const { return Top + Height; }
    bool operator==(const TPlace&) const = default;
};
