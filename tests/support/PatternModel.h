#pragma once
// The pattern readers written out as plainly as possible: the format verdict, RLE and Life 1.05
// decoding, each a direct reading of the rules in 64-bit arithmetic over the lines of a file
// (ModelLines). The fuzz programs and the unit tests hold the real readers, which are built for
// speed, against these.

#include "document/LoadPattern.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

constexpr std::int64_t kModelGridSize = 800;
constexpr std::int64_t kModelMaxInteger = std::numeric_limits<std::int32_t>::max();

// Live cells as (column, row), in the order decoded.
using TModelCells = std::vector<std::pair<std::int64_t, std::int64_t>>;

struct TModelPattern {
    std::int64_t Height = 0;   // the height figure H
    std::int64_t Width = 0;    // the width figure W
    TModelCells Live;          // the live cells inside the 800 x 800 grid
};

TPatternFormat ModelVerdict(const std::vector<std::string>& lines);
// A count too large for an Integer is taken as the largest one, and figures past it stop there.
TModelPattern ModelRle(const std::vector<std::string>& lines);
TModelPattern ModelLife105(const std::vector<std::string>& lines);
