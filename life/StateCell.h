#pragma once
// A cell of a multi-state pattern: its place on the plane and its state, 1 to 255 (0 is the
// background and is never listed). Two-state patterns use life::Cell, whose cells are all state 1.

#include <cstdint>

namespace life {

struct StateCell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint8_t State = 1;

    bool operator==(const StateCell&) const = default;
};

}  // namespace life
