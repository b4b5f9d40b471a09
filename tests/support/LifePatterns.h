#pragma once
// Small Life patterns for the engine's tests: drawn as pictures, and random soups.

#include "life/Universe.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <initializer_list>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

// The live cells of a picture whose rows are strings, 'O' live and anything else dead; its top
// left corner at (x, y).
inline std::vector<life::Cell> Picture(std::initializer_list<std::string_view> rows, std::int32_t x = 0,
                                       std::int32_t y = 0)
{
    std::vector<life::Cell> cells;
    std::int32_t row = 0;
    for (const std::string_view line : rows) {
        for (std::size_t column = 0; column < line.size(); ++column)
            if (line[column] == 'O')
                cells.push_back({static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + column),
                                 static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + row)});
        ++row;
    }
    return cells;
}

// The live cells of an RLE body ("bo$2bo$3o!": runs of b dead, o live, $ row ends, counts before
// them, up to "!"), its top left corner at (x, y); the header line and # lines are left out by the
// caller. Blanks and line breaks are ignored.
inline std::vector<life::Cell> RleCells(std::string_view body, std::int32_t x = 0, std::int32_t y = 0)
{
    std::vector<life::Cell> cells;
    std::uint32_t column = 0, row = 0, count = 0;
    for (const char c : body) {
        if (c >= '0' && c <= '9') {
            count = count * 10 + static_cast<std::uint32_t>(c - '0');
            continue;
        }
        const std::uint32_t run = count ? count : 1;
        count = 0;
        if (c == 'b') {
            column += run;
        } else if (c == 'o') {
            for (std::uint32_t i = 0; i < run; ++i, ++column)
                cells.push_back({static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + column),
                                 static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + row)});
        } else if (c == '$') {
            row += run;
            column = 0;
        } else if (c == '!') {
            break;
        }
    }
    return cells;
}

// The live cells of a Life 1.05 text: blocks of rows ('*' live, '.' dead), each after a line
// "#P x y" that places its top left corner; other # lines are left out.
inline std::vector<life::Cell> Life105Cells(std::string_view text)
{
    std::vector<life::Cell> cells;
    std::int32_t x = 0, y = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with("#P")) {
            const std::string numbers(line.substr(2));
            long column = 0, row = 0;
            std::sscanf(numbers.c_str(), "%ld %ld", &column, &row);
            x = static_cast<std::int32_t>(column);
            y = static_cast<std::int32_t>(row);
            continue;
        }
        if (line.starts_with("#"))
            continue;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == '*')
                cells.push_back({x + static_cast<std::int32_t>(i), y});
        ++y;
    }
    return cells;
}

// The cells moved by (dx, dy), in the order Universe::LiveCells gives them: row by row from the
// top, each row from the west.
inline std::vector<life::Cell> Shifted(std::vector<life::Cell> cells, std::int32_t dx, std::int32_t dy)
{
    for (life::Cell& cell : cells)
        cell = {cell.X + dx, cell.Y + dy};
    std::sort(cells.begin(), cells.end(), [](const life::Cell& a, const life::Cell& b) {
        return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
    });
    return cells;
}

// The cells moved so that the top left corner of their box is (0, 0), in row order as Shifted
// gives them.
inline std::vector<life::Cell> FromCorner(const std::vector<life::Cell>& cells)
{
    std::int32_t left = INT32_MAX, top = INT32_MAX;
    for (const life::Cell& cell : cells) {
        left = std::min(left, cell.X);
        top = std::min(top, cell.Y);
    }
    return Shifted(cells, -left, -top);
}

// Bill Gosper's glider gun, its top left corner at (x, y): period 30, a glider every period.
inline std::vector<life::Cell> GosperGun(std::int32_t x = 0, std::int32_t y = 0)
{
    return Picture({
        "........................O...........",
        "......................O.O...........",
        "............OO......OO............OO",
        "...........O...O....OO............OO",
        "OO........O.....O...OO..............",
        "OO........O...O.OO....O.O...........",
        "..........O.....O.......O...........",
        "...........O...O....................",
        "............OO......................",
    }, x, y);
}

// Each cell of the width x height rectangle at (x, y) alive with the given chance; the same
// cells for the same seed. Coordinates wrap around like the plane's.
inline std::vector<life::Cell> Soup(std::int32_t x, std::int32_t y, int width, int height, double density,
                                    unsigned seed)
{
    std::mt19937 random(seed);
    std::bernoulli_distribution alive(density);
    std::vector<life::Cell> cells;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (alive(random))
                cells.push_back({static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(column)),
                                 static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(row))});
    return cells;
}
