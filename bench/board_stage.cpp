// A running board's stage, zoomed out: the frame of a 1000 x 1000-cell soup at 2 cells a pixel
// (a 500 x 500 stage) and of a 10,000 x 10,000-cell pattern at 16 cells a pixel (625 x 625), each
// as the reading a step does on the pool (the stage's cells, one bit a pixel), the paint the GUI
// thread does (the stage's picture through the view's paint event), and both. Beside them, the
// cells of the large pattern read one bit a cell, as a stage at a pixel a cell would read them.

#include "components/CellDraw.h"
#include "document/BoardCamera.h"
#include "document/BoardRun.h"
#include "life/Universe.h"

#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>
#include <random>
#include <vector>

namespace {

struct TStageCase {
    int Side;        // cells of the pattern's square
    double Density;
    int Shift;       // 2^Shift cells a pixel
};

const TStageCase kCases[] = {
    {1000, 0.5, 1},
    {10000, 0.05, 4},
};

std::vector<life::Cell> Soup(int side, double density)
{
    std::mt19937 random(1000);
    std::bernoulli_distribution alive(density);
    std::vector<life::Cell> cells;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (alive(random))
                cells.push_back({x, y});
    return cells;
}

// The run of a case and a camera that shows all of it at the case's zoom.
struct TStageFixture {
    std::unique_ptr<TBoardRun> Run;
    TBoardCamera Camera;

    explicit TStageFixture(const TStageCase& c)
    {
        Run = std::make_unique<TBoardRun>(Soup(c.Side, c.Density), BoardRuleOf("B3/S23"));
        const int pixels = c.Side >> c.Shift;
        Camera = TBoardCamera(pixels, pixels, 1, 0, 0);
        for (int i = 0; i < c.Shift; ++i)
            Camera.ZoomAbout(-1, 0, 0);
    }

    std::shared_ptr<TStage> Read() const
    {
        auto stage = std::make_shared<TStage>();
        stage->Width = Camera.Width();
        stage->Height = Camera.Height();
        stage->PixelsPerCell = Camera.PixelsPerCell();
        stage->OriginX = Camera.OriginX();
        stage->OriginY = Camera.OriginY();
        Run->ReadView(Camera, stage->Cells);
        return stage;
    }
};

TStageFixture& Fixture(int index)
{
    static std::unique_ptr<TStageFixture> fixtures[std::size(kCases)];
    auto& fixture = fixtures[static_cast<std::size_t>(index)];
    if (!fixture)
        fixture = std::make_unique<TStageFixture>(kCases[index]);
    return *fixture;
}

void Paint(TCellDraw& view, QImage& screen)
{
    view.render(&screen, QPoint(), QRegion(screen.rect()));
    benchmark::DoNotOptimize(screen.pixel(8, 8));
}

void BM_ReadStage(benchmark::State& state)
{
    const TStageFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.Read());
}
BENCHMARK(BM_ReadStage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintStage(benchmark::State& state)
{
    const TStageFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    TCellDraw view;
    view.SetStage(fixture.Read(), QSize(fixture.Camera.Width(), fixture.Camera.Height()));
    QImage screen(view.size(), QImage::Format_RGB32);
    for (auto _ : state)
        Paint(view, screen);
}
BENCHMARK(BM_PaintStage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageFrame(benchmark::State& state)
{
    const TStageFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    TCellDraw view;
    QImage screen(fixture.Camera.Width(), fixture.Camera.Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.SetStage(fixture.Read(), screen.size());
        Paint(view, screen);
    }
}
BENCHMARK(BM_StageFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The large pattern's 10,000 x 10,000 cells read one bit a cell.
void BM_ReadEveryCellOfTheLargePattern(benchmark::State& state)
{
    const TStageFixture& fixture = Fixture(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.Run->Cells({0, 0, kCases[1].Side, kCases[1].Side}));
}
BENCHMARK(BM_ReadEveryCellOfTheLargePattern)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
