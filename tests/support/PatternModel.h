#pragma once
// The pattern readers written out as plainly as possible: the format verdict, and RLE (two-state
// and headed), Life 1.05 (with its blocks), Life 1.06 and macrocell decoding, each a direct
// reading of the rules in 64-bit arithmetic over the lines of a file (ModelLines) into a map of
// cells. The fuzz programs and the unit tests hold the real readers, which are built for speed
// and for size, against these.

#include "document/LoadPattern.h"
#include "document/Pattern.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr std::int64_t kModelMaxInteger = std::numeric_limits<std::int32_t>::max();

// Cells as (row, column) -> state (1 to 255), so that the map runs row by row.
using TModelCells = std::map<std::pair<std::int64_t, std::int64_t>, int>;

struct TModelPattern {
    std::int64_t Height = 0;   // the height figure H
    std::int64_t Width = 0;    // the width figure W
    TModelCells Cells;         // every cell of a state above 0
    std::optional<std::string> Rule;   // a macrocell file's "#R"
    // Whether the model gave up on a pattern of more cells than it cares to list; then the
    // cells are not to be compared.
    bool TooMany = false;
};

TPatternFormat ModelVerdict(const std::vector<std::string>& lines);
// A count too large for an Integer is taken as the largest one, and figures past it stop there.
// `headed` reads the multi-state alphabet. Past `mostCells` cells the model gives up.
TModelPattern ModelRle(const std::vector<std::string>& lines, bool headed = false, std::int64_t mostCells = 1 << 20);
TModelPattern ModelLife105(const std::vector<std::string>& lines);
TModelPattern ModelLife106(const std::vector<std::string>& lines);
TModelPattern ModelMacrocell(const std::vector<std::string>& lines, std::int64_t mostCells = 1 << 20);

// The cells of every state a real reader's pattern holds, in the models' form.
TModelCells ModelCellsOf(const TPattern& pattern);
