// The multi-state engines beside the two-state tile engine, in one run, all on one thread.
//
// The same 1024 x 1024 random soup (density 0.35, as in life_engine) for its first 100
// generations under Conway's Life on the tile engine, and under Generations rules of 3 and 4
// states (Brian's Brain /2/3, Star Wars 345/2/4) and LifeHistory on the bit-plane engine, with the
// best instruction set and with SSE2 alone. Then Larger than Life, Bosco's Rule (range 5, Moore)
// on a 512 x 512 soup for 20 generations, on the engine and on a plain stepper that sums each
// cell's neighbourhood with a window slid along the row (a column of 2r + 1 cells in, one out,
// per cell), and the von Neumann and circular neighbourhoods of the same range on the engine.
// Cell updates per second count the soup's own area for each generation. Also: reading an
// 802 x 802 board's states out of the running soups, as a painter does per frame.

#include "life/StateUniverse.h"
#include "life/Universe.h"
#include "tests/support/LifePatterns.h"
#include "tests/support/StatePatterns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int SoupSize = 1024;
constexpr int SoupGenerations = 100;
constexpr int WideSoupSize = 512;
constexpr int WideGenerations = 20;

const std::vector<life::Cell> kSoup = Soup(0, 0, SoupSize, SoupSize, 0.35, 2024);

std::vector<life::StateCell> StateCellsOf(const std::vector<life::Cell>& cells)
{
    std::vector<life::StateCell> states;
    states.reserve(cells.size());
    for (const life::Cell& cell : cells)
        states.push_back({cell.X, cell.Y, 1});
    return states;
}

const std::vector<life::StateCell> kStateSoup = StateCellsOf(kSoup);
const std::vector<life::StateCell> kWideSoup = StateSoup(0, 0, WideSoupSize, WideSoupSize, 0.5, 2, 512);

void Report(benchmark::State& state, int generations, double area)
{
    const double done = static_cast<double>(generations) * static_cast<double>(state.iterations());
    state.counters["gens/s"] = benchmark::Counter(done, benchmark::Counter::kIsRate);
    state.counters["cell-updates/s"] = benchmark::Counter(done * area, benchmark::Counter::kIsRate);
}

void Conway_TileEngine(benchmark::State& state)
{
    life::Universe universe;
    universe.SetThreadCount(1);
    for (auto _ : state) {
        state.PauseTiming();
        universe.Load(kSoup);
        state.ResumeTiming();
        universe.Step(SoupGenerations);
        benchmark::DoNotOptimize(universe.Generation());
    }
    state.counters["population"] = static_cast<double>(universe.Population());
    Report(state, SoupGenerations, double{SoupSize} * SoupSize);
}
BENCHMARK(Conway_TileEngine)->Unit(benchmark::kMillisecond);

void RunStates(benchmark::State& state, const char* rule, const std::vector<life::StateCell>& cells,
               int generations, double area, bool sse2)
{
    const life::InstructionSet usual = life::ActiveInstructionSet();
    if (sse2)
        life::UseInstructionSet(life::InstructionSet::Sse2);
    life::StateUniverse universe;
    universe.SetRule(*life::ParseStateRule(rule));
    for (auto _ : state) {
        state.PauseTiming();
        universe.Load(cells);
        state.ResumeTiming();
        universe.Step(static_cast<std::uint64_t>(generations));
        benchmark::DoNotOptimize(universe.Generation());
    }
    state.counters["population"] = static_cast<double>(universe.Population());
    life::UseInstructionSet(usual);
    Report(state, generations, area);
}

#define SOUP_BENCHMARK(Name, Rule, Sse2)                                                                  \
    void Name(benchmark::State& state)                                                                  \
    {                                                                                                   \
        RunStates(state, Rule, kStateSoup, SoupGenerations, double{SoupSize} * SoupSize, Sse2);         \
    }                                                                                                   \
    BENCHMARK(Name)->Unit(benchmark::kMillisecond)

SOUP_BENCHMARK(BriansBrain_PlaneEngine, "/2/3", false);
SOUP_BENCHMARK(StarWars_PlaneEngine, "345/2/4", false);
SOUP_BENCHMARK(StarWars_PlaneEngineSse2, "345/2/4", true);
SOUP_BENCHMARK(LifeHistory_PlaneEngine, "LifeHistory", false);

#define WIDE_BENCHMARK(Name, Rule)                                                                      \
    void Name(benchmark::State& state)                                                                  \
    {                                                                                                   \
        RunStates(state, Rule, kWideSoup, WideGenerations, double{WideSoupSize} * WideSoupSize, false); \
    }                                                                                                   \
    BENCHMARK(Name)->Unit(benchmark::kMillisecond)

WIDE_BENCHMARK(BoscoR5Moore_Engine, "R5,C0,M1,S34..58,B34..45,NM");
WIDE_BENCHMARK(R5VonNeumann_Engine, "R5,C0,M1,S15..30,B15..25,NN");
WIDE_BENCHMARK(R5Circular_Engine, "R5,C0,M1,S30..48,B30..40,NC");

// The plain stepper of Bosco's Rule: a dense grid with room for the pattern to grow by the range
// every generation, and each row's counts from a window slid along it, one column of the
// neighbourhood in and one out per cell.
class SlidingWindow {
public:
    static constexpr int Range = 5;

    explicit SlidingWindow(const std::vector<life::StateCell>& cells, int generations)
        : margin_(Range * (generations + 2)), size_(WideSoupSize + 2 * margin_),
          cells_(static_cast<std::size_t>(size_) * size_), next_(cells_.size())
    {
        for (const life::StateCell& cell : cells)
            cells_[Index(cell.X + margin_, cell.Y + margin_)] = 1;
        first_ = margin_;
        last_ = margin_ + WideSoupSize - 1;
    }

    void Step()
    {
        const int low = first_ - Range, high = last_ + Range;
        std::fill(next_.begin(), next_.end(), 0);
        int newFirst = size_, newLast = -1;
        for (int y = low; y <= high; ++y) {
            int count = 0;
            for (int x = low - Range; x <= low + Range; ++x)
                count += Column(x, y);
            for (int x = low; x <= high; ++x) {
                const bool alive = cells_[Index(x, y)];
                const bool next = alive ? count >= 34 && count <= 58 : count >= 34 && count <= 45;
                if (next) {
                    next_[Index(x, y)] = 1;
                    newFirst = std::min({newFirst, x, y});
                    newLast = std::max({newLast, x, y});
                }
                count += Column(x + Range + 1, y) - Column(x - Range, y);
            }
        }
        std::swap(cells_, next_);
        first_ = newFirst;
        last_ = newLast;
    }

    std::size_t Population() const { return static_cast<std::size_t>(std::count(cells_.begin(), cells_.end(), 1)); }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * size_ + x; }
    int Column(int x, int y) const
    {
        int sum = 0;
        for (int dy = -Range; dy <= Range; ++dy)
            sum += cells_[Index(x, y + dy)];
        return sum;
    }

    int margin_, size_;
    std::vector<std::uint8_t> cells_, next_;
    int first_ = 0, last_ = 0;   // the square that holds the live cells
};

void BoscoR5Moore_SlidingWindow(benchmark::State& state)
{
    std::size_t population = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SlidingWindow stepper(kWideSoup, WideGenerations);
        state.ResumeTiming();
        for (int i = 0; i < WideGenerations; ++i)
            stepper.Step();
        population = stepper.Population();
    }
    state.counters["population"] = static_cast<double>(population);
    Report(state, WideGenerations, double{WideSoupSize} * WideSoupSize);
}
BENCHMARK(BoscoR5Moore_SlidingWindow)->Unit(benchmark::kMillisecond);

// The states of an 802 x 802 board out of a soup after 100 generations (20 for Bosco's Rule),
// once per frame.
void ReadBoard(benchmark::State& state, const char* rule, const std::vector<life::StateCell>& cells, int generations)
{
    life::StateUniverse universe;
    universe.SetRule(*life::ParseStateRule(rule));
    universe.Load(cells);
    universe.Step(static_cast<std::uint64_t>(generations));
    life::StateRows rows;
    for (auto _ : state) {
        universe.ReadRect({100, 100, 802, 802}, rows);
        benchmark::DoNotOptimize(rows.States.data());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void StarWars_ReadBoard(benchmark::State& state)
{
    ReadBoard(state, "345/2/4", kStateSoup, SoupGenerations);
}
BENCHMARK(StarWars_ReadBoard)->Unit(benchmark::kMicrosecond);

void BoscoR5Moore_ReadBoard(benchmark::State& state)
{
    ReadBoard(state, "R5,C0,M1,S34..58,B34..45,NM", kWideSoup, WideGenerations);
}
BENCHMARK(BoscoR5Moore_ReadBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
