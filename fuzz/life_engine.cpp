// Fuzzes the Life engine against the plain reference stepper: a small pattern under a rule of
// any family (outer-totalistic or isotropic, with or without B0, on the unbounded plane or a
// bounded plane or torus), at a place on a tile border, at the plane's signed limits or across
// its seam (on a bounded grid: around its centre),
// stepped in up to four runs of 1 to 8 generations: long enough to cross a tile border and to
// settle, short enough that an exploding rule stays small. After every run the live cells, the
// population and the bounding box must be the reference's; at the end, restoring the start must
// give it back.
//
// Input: byte 0 birth counts 1 to 8 (bit n - 1 for n), bytes 1 and 2 survival counts 0 to 7 and
// 8, byte 3 the place and the instruction set (bits 0 to 2 and 3: SSE2 or a wider one, byte 2's
// bit 1 telling AVX-512 from AVX2) and B0 (bit 4), byte 4 the runs
// (low 2 bits: how many, 1 to 4; the bytes after the cells give each run's length), whether the
// rule is isotropic (bit 2) and whether it has a bounded grid (bit 3). An isotropic rule's
// shapes follow in 13 bytes (birth's 51 bits, then survival's); a grid in 3: its kind (bit 0:
// torus) and its width and height, 0 to 71 each (0 an unbounded side). Then the cells as byte
// pairs: column and row, 0 to 63 from the place, ended by a pair 255 255 or the input.

#include "FuzzSupport.h"

#include "life/Hensel.h"
#include "life/Universe.h"
#include "tests/support/ReferenceLife.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Place {
    std::int32_t X, Y;
};

const Place kPlaces[] = {
    {0, 0}, {-32, -32}, {-64, 1}, {INT32_MAX - 31, INT32_MAX - 31}, {INT32_MIN, INT32_MIN},
    {INT32_MAX - 20, INT32_MIN + 3}, {1 << 20, -(1 << 20)}, {-7, INT32_MAX - 63},
};

constexpr std::size_t kMaxCells = 64;
constexpr std::size_t kMaxPopulation = 600;

life::Rect BoxOf(const std::vector<life::Cell>& cells)
{
    if (cells.empty())
        return {};
    std::int64_t left = INT64_MAX, right = INT64_MIN, top = cells.front().Y, bottom = cells.back().Y;
    for (const life::Cell& cell : cells) {
        left = left < cell.X ? left : cell.X;
        right = right > cell.X ? right : cell.X;
    }
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), right - left + 1, bottom - top + 1};
}

void ExpectSame(const life::Universe& universe, const ReferenceLife& reference)
{
    const std::vector<life::Cell> expected = reference.Cells();
    FUZZ_CHECK(universe.LiveCells() == expected);
    FUZZ_CHECK(universe.Population() == expected.size());
    FUZZ_CHECK(universe.BoundingBox() == BoxOf(expected));
}

// How many inputs of each family ran, printed at the end when GRIDSCRIBE_FUZZ_COUNTS is set.
struct FamilyCounts {
    std::atomic<std::uint64_t> Runs[8] = {};
    ~FamilyCounts()
    {
        if (!std::getenv("GRIDSCRIBE_FUZZ_COUNTS"))
            return;
        const char* names[8] = {"totalistic", "isotropic", "totalistic B0", "isotropic B0",
                                "totalistic grid", "isotropic grid", "totalistic B0 grid", "isotropic B0 grid"};
        for (int family = 0; family < 8; ++family)
            std::fprintf(stderr, "family %s: %llu\n", names[family], static_cast<unsigned long long>(Runs[family].load()));
    }
};
FamilyCounts gCounts;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return -1;
    life::Rule rule;
    rule.Birth = static_cast<std::uint16_t>(data[0] << 1 | (data[3] >> 4 & 1));
    rule.Survival = static_cast<std::uint16_t>(data[1] | (data[2] & 1) << 8);
    Place place = kPlaces[data[3] & 7];
    life::UseInstructionSet(!(data[3] & 8) ? life::InstructionSet::Sse2
                            : (data[2] & 2) ? life::InstructionSet::Avx512
                                            : life::InstructionSet::Avx2);
    const int runs = 1 + (data[4] & 3);
    const bool isotropic = data[4] & 4;
    const bool bounded = data[4] & 8;

    std::size_t at = 5;
    if (isotropic) {
        if (size < at + 13)
            return -1;
        // Bits 0 to 50 of the 13 bytes are birth's shapes, 51 to 101 survival's.
        for (int bit = 0; bit < 2 * life::ShapeCount; ++bit)
            if (data[at + bit / 8] >> (bit % 8) & 1)
                (bit < life::ShapeCount ? rule.BirthShapes : rule.SurvivalShapes) |= std::uint64_t{1} << (bit % life::ShapeCount);
        at += 13;
    }
    if (bounded) {
        if (size < at + 3)
            return -1;
        rule.Bounds = {data[at] & 1 ? life::Topology::Torus : life::Topology::Plane,
                       static_cast<std::uint32_t>(data[at + 1] % 72), static_cast<std::uint32_t>(data[at + 2] % 72)};
        if (rule.Bounds.Width == 0 && rule.Bounds.Height == 0)
            rule.Bounds = {};
        place = {-32, -32};
        at += 3;
    }
    rule = life::Canonical(rule);
    gCounts.Runs[(isotropic ? 1 : 0) | (rule.Birth & 1 ? 2 : 0) | (bounded ? 4 : 0)]++;

    std::vector<life::Cell> cells;
    ReferenceLife reference(rule);
    for (; at + 1 < size && cells.size() < kMaxCells; at += 2) {
        if (data[at] == 255 && data[at + 1] == 255) {
            at += 2;
            break;
        }
        const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(place.X) + (data[at] & 63));
        const auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(place.Y) + (data[at + 1] & 63));
        cells.push_back({x, y});
        reference.Add(x, y);
    }

    life::Universe universe;
    universe.SetThreadCount(1);
    universe.SetRule(rule);
    universe.Load(cells);
    const life::Universe::Snapshot start = universe.Save();
    ExpectSame(universe, reference);
    // An exploding rule is checked while it is small; the reference's time grows with it.
    for (int run = 0; run < runs && reference.Population() <= kMaxPopulation; ++run) {
        const int length = at < size ? 1 + (data[at++] & 7) : 1;
        universe.Step(static_cast<std::uint64_t>(length));
        reference.Step(length);
        ExpectSame(universe, reference);
    }

    universe.Restore(start);
    FUZZ_CHECK(universe.Generation() == 0);
    ReferenceLife again(rule);
    for (const life::Cell& cell : cells)
        again.Add(cell.X, cell.Y);
    ExpectSame(universe, again);
    return 0;
}
