// Fuzzes the multi-state engines against the plain reference stepper: a rule of any family
// (a Generations rule of any counts, 2 to 41 or 256 states and any neighbourhood, LifeHistory, or
// a Larger than Life rule of range 1 to 3), on the unbounded plane, a bounded plane or a torus
// (either size may be 0 for the two-state-like families: a tube), or, for Generations and
// LifeHistory, a shifted torus, a Klein bottle, a cross-surface or a sphere, with a small pattern
// of any of the rule's states, stepped in up to four runs of 1 to 4 generations. The rule's text
// must read back as the rule; after every run the cells, the population and the bounding box
// must be the reference's; at the end, restoring the start must give it back.
//
// Input: byte 0 the family (low 2 bits: 0 Generations, 1 and 3 LifeHistory, 2 Larger than Life)
// and the instruction set (bit 2), bytes 1 to 7 the rule's numbers, byte 8 the grid's shape (low
// 3 bits: 0 unbounded, 1 plane, 2 and 7 torus, 3 shifted torus, 4 Klein bottle, 5 cross-surface,
// 6 sphere; bit 3 which pair of edges is shifted or twisted, bits 4 to 7 the shift), bytes 9 and
// 10 its width and height (0 to 39), byte 11 the runs (low 2 bits: how many, 1 to 4; the bytes
// after the cells give each run's length), then the cells as byte triples: column and row, 0 to
// 31 from the place, and state (modulo the rule's count; 0 for none), ended by 255 255 or the
// input. With GRIDSCRIBE_FUZZ_COUNTS set, the run ends with the number of inputs of each family
// and of those on grids that join their edges otherwise than a plain torus.

#include "FuzzSupport.h"

#include "life/Kernel.h"
#include "life/StateUniverse.h"
#include "tests/support/ReferenceStates.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kMaxCells = 96;
constexpr std::size_t kMaxPopulation = 1500;

// Inputs run, by family.
struct Counts {
    std::uint64_t Family[3] = {};
    std::uint64_t JoinedEdges = 0;
    ~Counts()
    {
        if (std::getenv("GRIDSCRIBE_FUZZ_COUNTS"))
            std::fprintf(stderr,
                         "inputs run: Generations %llu, LifeHistory %llu, Larger than Life %llu; joined edges %llu\n",
                         static_cast<unsigned long long>(Family[0]), static_cast<unsigned long long>(Family[1]),
                         static_cast<unsigned long long>(Family[2]), static_cast<unsigned long long>(JoinedEdges));
    }
};
Counts counts;

life::BoundedGrid GridFrom(const std::uint8_t* data, bool bothWays, bool joins)
{
    using Shape = life::BoundedGrid::Shape;
    life::BoundedGrid grid;
    int shape = data[8] & 7;
    if (shape == 0)
        return grid;
    if (shape == 7 || (shape >= 3 && !joins))
        shape = 2;
    grid.Kind = shape == 1 ? Shape::Plane : shape <= 3 ? Shape::Torus : shape == 4 ? Shape::KleinBottle
                : shape == 5 ? Shape::CrossSurface : Shape::Sphere;
    grid.Width = data[9] % 40;
    grid.Height = grid.Kind == Shape::Sphere ? grid.Width : data[10] % 40;
    if (bothWays || grid.JoinsEdges() || shape == 3 || (grid.Width == 0 && grid.Height == 0)) {
        grid.Width += grid.Width == 0;
        grid.Height += grid.Height == 0;
    }
    // A shifted torus's shift, -8 to 7 cells along one pair of edges; a Klein bottle's twisted
    // pair of edges and its shift, where that side is even.
    const bool across = data[8] & 8;
    if (shape == 3) {
        const int shift = (data[8] >> 4) - 8;
        (across ? grid.ShiftAcross : grid.ShiftDown) = shift % static_cast<int>(across ? grid.Width : grid.Height);
    }
    if (grid.Kind == Shape::KleinBottle) {
        grid.TwistAcross = across;
        const bool even = (across ? grid.Width : grid.Height) % 2 == 0;
        (across ? grid.ShiftAcross : grid.ShiftDown) = even && (data[8] & 16);
    }
    return grid;
}

life::StateRule RuleFrom(const std::uint8_t* data)
{
    const int family = data[0] & 3;
    if (family == 1 || family == 3)
        return life::LifeHistoryRule{GridFrom(data, false, true)};
    if (family == 2) {
        life::LargerThanLifeRule rule;
        rule.Range = 1 + data[1] % 3;
        rule.States = 2 + data[2] % 6;
        rule.Middle = data[3] & 1;
        rule.Around = static_cast<life::LargerThanLifeRule::Neighbourhood>((data[3] >> 1) % 3);
        rule.Grid = GridFrom(data, true, false);
        if (rule.Grid.Bounded()) {
            const auto least = static_cast<std::uint32_t>(2 * rule.Range);
            rule.Grid.Width = rule.Grid.Width < least ? least : rule.Grid.Width;
            rule.Grid.Height = rule.Grid.Height < least ? least : rule.Grid.Height;
        }
        const std::uint32_t most = life::NeighbourhoodSize(rule.Around, rule.Range) - (rule.Middle ? 0 : 1);
        rule.SurvivalMin = data[4] % (most + 1);
        rule.SurvivalMax = rule.SurvivalMin + data[5] % (most + 1 - rule.SurvivalMin);
        rule.BirthMin = data[6] % (most + 1);
        if (rule.BirthMin == 0 && !rule.Grid.Bounded())
            rule.BirthMin = 1;
        rule.BirthMax = rule.BirthMin + data[7] % (most + 1 - rule.BirthMin);
        return rule;
    }
    life::GenerationsRule rule;
    rule.Around = static_cast<life::GenerationsRule::Neighbourhood>(data[5] % 3);
    const int neighbours = life::NeighbourCount(rule.Around);
    const auto within = static_cast<std::uint16_t>((1 << (neighbours + 1)) - 1);
    rule.Birth = static_cast<std::uint16_t>((data[1] << 1) & within);
    rule.Survival = static_cast<std::uint16_t>((data[2] | (data[3] & 1) << 8) & within);
    rule.States = data[4] == 255 ? 256 : 2 + data[4] % 40;
    rule.Grid = GridFrom(data, false, true);
    return rule;
}

void ExpectSame(const life::StateUniverse& universe, const ReferenceStates& reference)
{
    const std::vector<life::StateCell> expected = reference.Cells();
    FUZZ_CHECK(universe.LiveCells() == expected);
    FUZZ_CHECK(universe.Population() == expected.size());
    life::Rect box;
    if (!expected.empty()) {
        std::int32_t left = expected.front().X, right = left;
        for (const life::StateCell& cell : expected) {
            left = cell.X < left ? cell.X : left;
            right = cell.X > right ? cell.X : right;
        }
        box = {left, expected.front().Y, right - left + 1, expected.back().Y - expected.front().Y + 1};
    }
    FUZZ_CHECK(universe.BoundingBox() == box);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 12)
        return -1;
    const life::StateRule rule = RuleFrom(data);
    ++counts.Family[rule.index()];
    counts.JoinedEdges += life::GridOf(rule).JoinsEdges();
    FUZZ_CHECK(life::ParseStateRule(life::StateRuleText(rule)) == rule);
    life::UseInstructionSet((data[0] & 4) ? life::InstructionSet::Avx2 : life::InstructionSet::Sse2);
    const int runs = 1 + (data[11] & 3);
    const int states = life::StateCount(rule);
    // Patterns lie about the origin, where a bounded grid is, and sometimes across its edges.
    const life::BoundedGrid& grid = life::GridOf(rule);
    const std::int32_t placeX = grid.Width ? grid.Left() - 2 : -16;
    const std::int32_t placeY = grid.Height ? grid.Top() - 2 : -16;

    std::size_t at = 12;
    std::vector<life::StateCell> cells;
    for (; at + 2 < size && cells.size() < kMaxCells; at += 3) {
        if (data[at] == 255 && data[at + 1] == 255) {
            at += 2;
            break;
        }
        cells.push_back({placeX + (data[at] & 31), placeY + (data[at + 1] & 31),
                         static_cast<std::uint8_t>(data[at + 2] % states)});
    }

    life::StateUniverse universe;
    universe.SetRule(rule);
    universe.Load(cells);
    ReferenceStates reference(rule, cells);
    const life::StateUniverse::Snapshot start = universe.Save();
    ExpectSame(universe, reference);
    for (int run = 0; run < runs && reference.Population() <= kMaxPopulation; ++run) {
        const int length = at < size ? 1 + (data[at++] & 3) : 1;
        universe.Step(static_cast<std::uint64_t>(length));
        reference.Step(length);
        ExpectSame(universe, reference);
    }

    universe.Restore(start);
    FUZZ_CHECK(universe.Generation() == 0);
    ReferenceStates again(rule);
    for (const life::StateCell& cell : cells)
        again.Set(cell.X, cell.Y, cell.State);
    ExpectSame(universe, again);
    return 0;
}
