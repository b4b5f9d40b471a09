// The board view's costs: an 802 x 802 board with a random half of its cells painted, beside one
// memset over the same number of pixels; and the time and heap of 1,000 views (new, sized to a
// glider, with the glider painted, looked at), beside 1,000 plain widgets.

#include "components/CellDraw.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Side = 802;
constexpr int CellSize = 7;
constexpr std::size_t BoardPixels = std::size_t{Side} * CellSize * Side * CellSize;

// Every cell of the board, a random half of them live, in the transfer's order (column by column).
const std::vector<std::int32_t>& HalfLive()
{
    static const std::vector<std::int32_t> cells = [] {
        std::vector<std::int32_t> values(std::size_t{Side} * Side, 0);
        std::fill(values.begin(), values.begin() + values.size() / 2, 1);
        std::shuffle(values.begin(), values.end(), std::mt19937(802));
        return values;
    }();
    return cells;
}

void BM_Board802HalfPainted(benchmark::State& state)
{
    const auto& cells = HalfLive();
    for (auto _ : state) {
        TCellDraw view;
        view.SetBoardHeight(Side);
        view.SetBoardWidth(Side);
        for (int x = 0; x < Side; ++x)
            for (int y = 0; y < Side; ++y)
                view.SetCell(x, y, cells[std::size_t{static_cast<unsigned>(x)} * Side + y]);
        benchmark::DoNotOptimize(view.Bitmap().Pixel(8, 8));
    }
    state.counters["pixels"] = static_cast<double>(BoardPixels);
}
BENCHMARK(BM_Board802HalfPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the empty board: the view created, sized and its picture read once.
void BM_Board802Empty(benchmark::State& state)
{
    for (auto _ : state) {
        TCellDraw view;
        view.SetBoardHeight(Side);
        view.SetBoardWidth(Side);
        benchmark::DoNotOptimize(view.Bitmap().Pixel(8, 8));
    }
}
BENCHMARK(BM_Board802Empty)->Unit(benchmark::kMillisecond)->UseRealTime();

// One memset over freshly allocated memory of the board's pixel count, as the view's bitmap is.
void BM_MemsetBoardPixels(benchmark::State& state)
{
    for (auto _ : state) {
        auto* pixels = static_cast<std::uint32_t*>(std::malloc(BoardPixels * sizeof(std::uint32_t)));
        std::memset(pixels, 0xF0, BoardPixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(pixels[BoardPixels / 2]);
        std::free(pixels);
    }
}
BENCHMARK(BM_MemsetBoardPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heap in use, large blocks (which malloc maps one by one) included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// 1,000 widgets as children of one owner, as the main window owns its views; the heap they hold
// while they live is reported per widget.
template <typename MakeOne>
void ThousandWidgets(benchmark::State& state, MakeOne makeOne)
{
    constexpr int Count = 1000;
    double bytesPerWidget = 0;
    for (auto _ : state) {
        QWidget owner;
        const std::size_t before = HeapInUse();
        for (int i = 0; i < Count; ++i)
            makeOne(&owner);
        bytesPerWidget = static_cast<double>(HeapInUse() - before) / Count;
        state.PauseTiming();
        qDeleteAll(owner.children());
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_widget"] = bytesPerWidget;
    state.counters["heap_MB_per_1000"] = bytesPerWidget * Count / 1e6;
}

void BM_ThousandGliderViews(benchmark::State& state)
{
    ThousandWidgets(state, [](QWidget* owner) {
        auto* view = new TCellDraw(owner);
        view->SetBoardHeight(5);
        view->SetBoardWidth(7);
    });
}
BENCHMARK(BM_ThousandGliderViews)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandNewViews(benchmark::State& state)
{
    ThousandWidgets(state, [](QWidget* owner) { new TCellDraw(owner); });
}
BENCHMARK(BM_ThousandNewViews)->Unit(benchmark::kMillisecond)->UseRealTime();

// Gliders with their five live cells painted, which draws their small boards.
void BM_ThousandPaintedGliders(benchmark::State& state)
{
    ThousandWidgets(state, [](QWidget* owner) {
        auto* view = new TCellDraw(owner);
        view->SetBoardHeight(5);
        view->SetBoardWidth(7);
        for (const auto& [x, y] : {std::pair{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}})
            view->SetCell(x, y, 1);
    });
}
BENCHMARK(BM_ThousandPaintedGliders)->Unit(benchmark::kMillisecond)->UseRealTime();

// New views whose empty 320 x 240 boards are all looked at, as a document of prose chunks
// scrolled through from top to bottom.
void BM_ThousandShownNewViews(benchmark::State& state)
{
    ThousandWidgets(state, [](QWidget* owner) { benchmark::DoNotOptimize((new TCellDraw(owner))->Bitmap().Pixel(0, 0)); });
}
BENCHMARK(BM_ThousandShownNewViews)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandPlainWidgets(benchmark::State& state)
{
    ThousandWidgets(state, [](QWidget* owner) { new QWidget(owner); });
}
BENCHMARK(BM_ThousandPlainWidgets)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
