// Fuzzes the quadtree universe against the tile universe: a small pattern under any rule without
// B0, at a place well inside the 32-bit plane (the quadtree's plane has no seam, the tiles' has),
// stepped in up to four runs of 1 to 16 generations or of a power of two up to 128, so that the
// memoised results of different step sizes mix; sometimes in a budget so small that the node
// table is collected and steps are split. After every run the live cells, the population, the
// bounding box and a rectangle's cells must be the tiles'; at the end, restoring the start must
// give it back.
//
// The rules are a fixed set, from slow to exploding: the quadtree sees a rule only through the
// table it makes of it, whose making each rule of the set exercises, and the tile fuzzer covers
// every rule; a set lets the tables be made once and the runs go fast.
//
// Input: byte 0 the rule (low 4 bits), byte 1 the place (low 3 bits) and the budget (bit 3:
// tight), byte 2 the runs (low 2 bits: how many, 1 to 4; the bytes after the cells give each
// run's length: bit 7 set for 2^(bits 0-2), else 1 + bits 0-3), then the cells as byte pairs:
// column and row, 0 to 63 from the place, ended by a pair 255 255 or the input.

#include "FuzzSupport.h"

#include "life/QuadUniverse.h"
#include "life/Universe.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Place {
    std::int32_t X, Y;
};

// At least 600 cells from the plane's edges: a pattern grows by at most 4 x 128 + 64 cells.
const Place kPlaces[] = {
    {0, 0}, {-32, -32}, {-64, 1}, {-5, -8}, {INT32_MAX - 700, INT32_MAX - 640},
    {INT32_MIN + 600, INT32_MIN + 603}, {1 << 20, -(1 << 20)}, {-7, INT32_MAX - 700},
};

const char* const kRules[] = {
    "B3/S23", "B36/S23", "B2/S", "B3678/S34678", "B3/S012345678", "B1/S1", "B36/S125", "B368/S245",
    "B3/S0123", "B38/S23", "B35678/S5678", "B34/S34", "B2/S0", "B13/S012", "B45678/S2345", "B3/S238",
};

constexpr std::size_t kMaxCells = 64;
constexpr std::uint64_t kMaxPopulation = 3000;

void ExpectSame(const life::QuadUniverse& quad, const life::Universe& tiles)
{
    FUZZ_CHECK(quad.Generation() == tiles.Generation());
    // A tight budget holds no long list of cells.
    if (quad.Population() * sizeof(life::Cell) <= quad.MemoryBudget())
        FUZZ_CHECK(quad.LiveCells() == tiles.LiveCells());
    FUZZ_CHECK(quad.Population() == tiles.Population());
    const life::Rect box = tiles.BoundingBox();
    FUZZ_CHECK(quad.BoundingBox() == box);
    const life::Rect part{box.Left + 5, box.Top + 3, box.Width / 2 + 67, box.Height / 2 + 2};
    life::CellRows fromQuad, fromTiles;
    quad.ReadRect(part, fromQuad);
    tiles.ReadRect(part, fromTiles);
    FUZZ_CHECK(fromQuad.Bits == fromTiles.Bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return -1;
    const life::Rule rule = life::ParseRule(kRules[data[0] & 15]);
    const Place place = kPlaces[data[1] & 7];
    const bool tight = data[1] & 8;
    const int runs = 1 + (data[2] & 3);

    std::size_t at = 3;
    std::vector<life::Cell> cells;
    for (; at + 1 < size && cells.size() < kMaxCells; at += 2) {
        if (data[at] == 255 && data[at + 1] == 255) {
            at += 2;
            break;
        }
        cells.push_back({static_cast<std::int32_t>(static_cast<std::uint32_t>(place.X) + (data[at] & 63)),
                         static_cast<std::int32_t>(static_cast<std::uint32_t>(place.Y) + (data[at + 1] & 63))});
    }

    life::Universe tiles;
    tiles.SetThreadCount(1);
    tiles.SetRule(rule);
    tiles.Load(cells);
    life::QuadUniverse quad;
    if (tight)
        quad.SetMemoryBudget(std::size_t{96} << 10);
    quad.SetRule(rule);
    quad.Load(cells);
    const life::QuadUniverse::Snapshot start = quad.Save();
    ExpectSame(quad, tiles);
    for (int run = 0; run < runs && tiles.Population() <= kMaxPopulation; ++run) {
        const std::uint8_t length = at < size ? data[at++] : 1;
        const std::uint64_t count = (length & 0x80) ? std::uint64_t{1} << (length & 7) : 1 + (length & 15);
        try {
            quad.Step(count);
        } catch (const life::PatternTooLarge&) {
            // Only a tight budget runs out; the quadtree holds the last generation that fitted.
            FUZZ_CHECK(tight);
            tiles.Step(quad.Generation() - tiles.Generation());
            ExpectSame(quad, tiles);
            break;
        }
        tiles.Step(count);
        ExpectSame(quad, tiles);
    }

    quad.Restore(start);
    life::Universe again;
    again.SetRule(rule);
    again.Load(cells);
    ExpectSame(quad, again);
    return 0;
}
