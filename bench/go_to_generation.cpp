// What Go to generation costs on the Gosper gun: a fresh run reaching 10^k generations in the
// pieces a board steps them in (the automatic choice of engine, the quadtree's results made from
// nothing), beside the tiles alone reaching 10^4 and 10^5 in one step, the way a board ran before
// it could leave the tiles.

#include "document/BoardRun.h"
#include "tests/support/LifePatterns.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

namespace {

const TBoardRule& Life()
{
    static const TBoardRule rule = BoardRuleOf("B3/S23");
    return rule;
}

std::uint64_t PowerOfTen(std::int64_t exponent)
{
    std::uint64_t value = 1;
    for (std::int64_t i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// Argument: the exponent of the generation reached.
void BM_GoToOnTheGun(benchmark::State& state)
{
    const std::uint64_t target = PowerOfTen(state.range(0));
    const std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> done{0};
    std::string population;
    for (auto _ : state) {
        TBoardRun run(GosperGun(), Life());
        run.StepInPieces(target, cancel, done);
        population = run.PopulationText();
    }
    state.SetLabel("population " + population);
}
BENCHMARK(BM_GoToOnTheGun)->Arg(6)->Arg(9)->Arg(12)->Arg(18)->Unit(benchmark::kMillisecond);

void BM_GunOnTheTilesAlone(benchmark::State& state)
{
    const std::uint64_t target = PowerOfTen(state.range(0));
    std::string population;
    for (auto _ : state) {
        TBoardRun run(GosperGun(), Life());
        run.ForceEngine(life::Engine::Tiles);
        run.Step(target);
        population = run.PopulationText();
    }
    state.SetLabel("population " + population);
}
BENCHMARK(BM_GunOnTheTilesAlone)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
