// The Life engine beside the plain reference stepper of the tests, in one run: a 1024 x 1024
// random soup (density 0.35) for its first 100 generations and for 1000, the R-pentomino to
// generation 5000, a dense 800 x 800 board for 100 generations, and a 4096 x 4096 soup for 20
// generations, large enough to share among threads. The engine runs on one thread with its best
// instruction set, on one with SSE2 alone, and with the threads it uses by default. Cell
// updates per second count the soup's or board's own area for each generation, whatever the
// pattern grows into; for the R-pentomino they count the area of its final bounding box.
// Also: the soup once it has settled into ash, and reading an 802 x 802 board's cells out of a
// running soup, as a painter does per frame. And the soup's first 100 generations under rules of
// the other families, beside Conway's: isotropic ones (tlife, with two shapes that differ from
// Life, and one with letters at nearly every count), rules with B0 with and without S8, and
// Life on a torus the size of the soup.

#include "life/Rule.h"
#include "life/Universe.h"
#include "tests/support/LifePatterns.h"
#include "tests/support/ReferenceLife.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Workload {
    std::vector<life::Cell> Cells;
    int Generations;
    double AreaPerGeneration;
};

Workload SoupWorkload(int generations)
{
    return {Soup(0, 0, 1024, 1024, 0.35, 2024), generations, 1024.0 * 1024.0};
}

Workload LargeSoupWorkload()
{
    return {Soup(0, 0, 4096, 4096, 0.35, 4096), 20, 4096.0 * 4096.0};
}

Workload BoardWorkload()
{
    return {Soup(0, 0, 800, 800, 0.5, 800), 100, 800.0 * 800.0};
}

Workload RPentominoWorkload()
{
    life::Universe universe;
    universe.Load(Picture({".OO", "OO.", ".O."}));
    universe.Step(5000);
    const life::Rect box = universe.BoundingBox();
    return {Picture({".OO", "OO.", ".O."}), 5000, static_cast<double>(box.Width) * static_cast<double>(box.Height)};
}

void Report(benchmark::State& state, const Workload& work)
{
    const double generations = static_cast<double>(work.Generations) * static_cast<double>(state.iterations());
    state.counters["gens/s"] = benchmark::Counter(generations, benchmark::Counter::kIsRate);
    state.counters["cell-updates/s"] = benchmark::Counter(generations * work.AreaPerGeneration, benchmark::Counter::kIsRate);
}

enum class Engine { Best, Sse2, Threads };

void RunEngine(benchmark::State& state, const Workload& work, Engine engine, const char* rule = "B3/S23")
{
    const life::InstructionSet usual = life::ActiveInstructionSet();
    if (engine == Engine::Sse2)
        life::UseInstructionSet(life::InstructionSet::Sse2);
    life::Universe universe;
    universe.SetRule(life::ParseRule(rule));
    if (engine != Engine::Threads)
        universe.SetThreadCount(1);
    state.counters["threads"] = universe.ThreadCount();
    for (auto _ : state) {
        state.PauseTiming();
        universe.Load(work.Cells);
        state.ResumeTiming();
        universe.Step(static_cast<std::uint64_t>(work.Generations));
        benchmark::DoNotOptimize(universe.Generation());
    }
    state.counters["population"] = static_cast<double>(universe.Population());
    life::UseInstructionSet(usual);
    Report(state, work);
}

void RunReference(benchmark::State& state, const Workload& work)
{
    for (auto _ : state) {
        ReferenceLife reference;
        for (const life::Cell& cell : work.Cells)
            reference.Add(cell.X, cell.Y);
        reference.Step(work.Generations);
        benchmark::DoNotOptimize(reference.Population());
    }
    Report(state, work);
}

#define LIFE_BENCHMARKS(Name, Make)                                                                   \
    void Name##_Engine(benchmark::State& state) { RunEngine(state, Make, Engine::Best); }             \
    void Name##_EngineSse2(benchmark::State& state) { RunEngine(state, Make, Engine::Sse2); }         \
    void Name##_EngineThreads(benchmark::State& state) { RunEngine(state, Make, Engine::Threads); }   \
    void Name##_Reference(benchmark::State& state) { RunReference(state, Make); }                     \
    BENCHMARK(Name##_Engine)->Unit(benchmark::kMillisecond);                                          \
    BENCHMARK(Name##_EngineSse2)->Unit(benchmark::kMillisecond);                                      \
    BENCHMARK(Name##_EngineThreads)->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK(Name##_Reference)->Unit(benchmark::kMillisecond)->Iterations(1)

const Workload kSoup100 = SoupWorkload(100);
const Workload kSoup1000 = SoupWorkload(1000);
const Workload kRPentomino = RPentominoWorkload();
const Workload kBoard = BoardWorkload();
const Workload kLargeSoup = LargeSoupWorkload();

LIFE_BENCHMARKS(Soup1024_First100, kSoup100);
LIFE_BENCHMARKS(Soup1024_1000, kSoup1000);
LIFE_BENCHMARKS(RPentomino_5000, kRPentomino);
LIFE_BENCHMARKS(Board800Dense_100, kBoard);
LIFE_BENCHMARKS(Soup4096_First20, kLargeSoup);

// The soup from generation 20000 on, when it is mostly ash: still lifes and blinkers whose
// tiles are skipped, and the gliders it sent out. 1000 generations beside the first 1000 above.
void Soup1024_Ash_1000(benchmark::State& state)
{
    life::Universe universe;
    universe.SetThreadCount(1);
    universe.Load(kSoup1000.Cells);
    universe.Step(20000);
    const life::Universe::Snapshot ash = universe.Save();
    for (auto _ : state) {
        state.PauseTiming();
        universe.Restore(ash);
        state.ResumeTiming();
        universe.Step(1000);
        benchmark::DoNotOptimize(universe.Generation());
    }
    state.counters["population"] = static_cast<double>(universe.Population());
    Report(state, kSoup1000);
}
BENCHMARK(Soup1024_Ash_1000)->Unit(benchmark::kMillisecond);

// The soup's first 100 generations under rules of each family, on one thread with the best
// instruction set; Conway's again for the ratio in the same run.
void Families_First100(benchmark::State& state, const char* rule)
{
    RunEngine(state, kSoup100, Engine::Best, rule);
}
BENCHMARK_CAPTURE(Families_First100, Conway, "B3/S23")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Families_First100, HighLife, "B36/S23")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Families_First100, IsotropicTLife, "B3/S2-i34q")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Families_First100, IsotropicJustFriends, "B2-a/S12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Families_First100, IsotropicManyLetters, "B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Families_First100, B0WithS8AntiLife, "B0123478/S01234678")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Families_First100, B0WithoutS8, "B0125678/S0125")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Families_First100, TorusConway, "B3/S23:T1024,1024")->Unit(benchmark::kMillisecond);

// The cells of an 802 x 802 board out of the soup after 100 generations, once per frame.
void ReadBoard(benchmark::State& state)
{
    life::Universe universe;
    universe.Load(kSoup100.Cells);
    universe.Step(100);
    life::CellRows rows;
    for (auto _ : state) {
        universe.ReadRect({100, 100, 802, 802}, rows);
        benchmark::DoNotOptimize(rows.Bits.data());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
