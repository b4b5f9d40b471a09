#pragma once
// Small multi-state patterns for the tests: drawn as pictures, and random soups.

#include "life/StateCell.h"

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

// The cells of a picture whose rows are strings: '1' to '9' are those states, 'A' to 'Z' the
// states from 10 on, anything else state 0; its top left corner at (x, y).
inline std::vector<life::StateCell> StatePicture(std::initializer_list<std::string_view> rows, std::int32_t x = 0,
                                                 std::int32_t y = 0)
{
    std::vector<life::StateCell> cells;
    std::int32_t row = 0;
    for (const std::string_view line : rows) {
        for (std::size_t column = 0; column < line.size(); ++column) {
            const char c = line[column];
            const int state = c >= '1' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 0;
            if (state)
                cells.push_back({x + static_cast<std::int32_t>(column), y + row, static_cast<std::uint8_t>(state)});
        }
        ++row;
    }
    return cells;
}

// Each cell of the width x height rectangle at (x, y) not in state 0 with the given chance, its
// state then any from 1 to states - 1; the same cells for the same seed.
inline std::vector<life::StateCell> StateSoup(std::int32_t x, std::int32_t y, int width, int height, double density,
                                              int states, unsigned seed)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution filled(density);
    std::uniform_int_distribution<int> state(1, states - 1);
    std::vector<life::StateCell> cells;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (filled(random))
                cells.push_back({x + column, y + row, static_cast<std::uint8_t>(state(random))});
    return cells;
}
