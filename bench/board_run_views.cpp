// What a board's stage costs to read zoomed out, on the quadtree beside the tiles: the Gosper
// gun at generation 30,000 (some 2,000 gliders in a stream 7,500 cells long) on an 800 x 400
// stage at 2^4 and 2^8 cells a pixel, the same generation held by each engine; and the gun at
// generation 10^9 (166,666,713 cells) at 2^20 cells a pixel, which only the quadtree reaches.

#include "document/BoardCamera.h"
#include "document/BoardRun.h"
#include "tests/support/LifePatterns.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TBoardRun> RunGun(life::Engine engine, std::uint64_t generations)
{
    static const TBoardRule rule = BoardRuleOf("B3/S23");
    auto run = std::make_unique<TBoardRun>(GosperGun(), rule);
    run->ForceEngine(engine);
    run->Step(generations);
    return run;
}

// A stage of 800 x 400 pixels at 2^shift cells a pixel whose top-left pixel holds the gun.
TBoardCamera Camera(int shift)
{
    TBoardCamera camera(800, 400, 1, 0, 0);
    camera.ZoomAbout(-shift, 0, 0);
    return camera;
}

void ReadView(benchmark::State& state, const TBoardRun& run, int shift)
{
    const TBoardCamera camera = Camera(shift);
    life::CellRows rows;
    for (auto _ : state) {
        run.ReadView(camera, rows);
        benchmark::DoNotOptimize(rows.Bits.data());
    }
    state.counters["population"] = static_cast<double>(run.Population());
}

// Argument: the shift.
void BM_GunViewOnTheTiles(benchmark::State& state)
{
    static const auto run = RunGun(life::Engine::Tiles, 30000);
    ReadView(state, *run, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GunViewOnTheTiles)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_GunViewOnTheQuadtree(benchmark::State& state)
{
    static const auto run = RunGun(life::Engine::Quadtree, 30000);
    ReadView(state, *run, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GunViewOnTheQuadtree)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_GunAtABillionViewOnTheQuadtree(benchmark::State& state)
{
    static const auto run = RunGun(life::Engine::Quadtree, 1000000000);
    ReadView(state, *run, 20);
}
BENCHMARK(BM_GunAtABillionViewOnTheQuadtree)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
