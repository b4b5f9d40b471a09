// The board view's costs: an 802 x 802 board with a random half of its cells painted and then
// shown, or drawn whole, beside one memset over the pixels of the whole board; and the time,
// heap and resident memory of 1,000 views (new, sized to a glider, with the glider painted,
// shown, with as many half-live 802 x 802 boards never shown as the cell budget admits), beside
// 1,000 plain widgets.

#include "components/CellDraw.h"
#include "platform/Application.h"

#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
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

// Every cell of the 802 x 802 board copied onto a new view, as the transfer copies a pattern.
void PaintHalfLive(TCellDraw& view)
{
    const auto& cells = HalfLive();
    view.SetBoardHeight(Side);
    view.SetBoardWidth(Side);
    for (int x = 0; x < Side; ++x)
        for (int y = 0; y < Side; ++y)
            view.SetCell(x, y, cells[std::size_t{static_cast<unsigned>(x)} * Side + y]);
}

// The part of a view the main window's scroll box shows at start, painted through the view's
// paint event as the screen shows it.
void ShowTopLeft(TCellDraw& view)
{
    static QImage screen(581, 505, QImage::Format_RGB32);
    view.render(&screen, QPoint(), QRegion(screen.rect()));
    benchmark::DoNotOptimize(screen.pixel(8, 8));
}

void BM_Board802HalfPaintedAndShown(benchmark::State& state)
{
    for (auto _ : state) {
        TCellDraw view;
        PaintHalfLive(view);
        ShowTopLeft(view);
    }
    state.counters["pixels"] = static_cast<double>(BoardPixels);
}
BENCHMARK(BM_Board802HalfPaintedAndShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same board drawn whole, as an exporter reads it.
void BM_Board802HalfPaintedWholePicture(benchmark::State& state)
{
    for (auto _ : state) {
        TCellDraw view;
        PaintHalfLive(view);
        benchmark::DoNotOptimize(view.Bitmap().Pixel(8, 8));
    }
    state.counters["pixels"] = static_cast<double>(BoardPixels);
}
BENCHMARK(BM_Board802HalfPaintedWholePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the empty board: the view created, sized and its whole picture read once.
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
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The process's resident memory.
double ResidentBytes()
{
    std::size_t size = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// 1,000 widgets as children of one owner, as the main window owns its views; the heap and the
// resident memory they add while they live are reported per widget and for all of them. Freed
// memory goes back to the system between runs, so that each run's growth is its own.
template <typename MakeOne>
void ThousandWidgets(benchmark::State& state, MakeOne makeOne, int Count = 1000)
{
    double heap = 0;
    double resident = 0;
    for (auto _ : state) {
        QWidget owner;
        const double heapBefore = HeapInUse();
        const double residentBefore = ResidentBytes();
        for (int i = 0; i < Count; ++i)
            makeOne(&owner);
        heap = HeapInUse() - heapBefore;
        resident = ResidentBytes() - residentBefore;
        state.PauseTiming();
        qDeleteAll(owner.children());
        ::malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_widget"] = heap / Count;
    state.counters["heap_MB_per_1000"] = heap / 1e6;
    state.counters["rss_MB_per_1000"] = resident / 1e6;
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

// New views whose empty 320 x 240 boards are all shown, as a document of prose chunks scrolled
// through from top to bottom.
void BM_ThousandShownNewViews(benchmark::State& state)
{
    ThousandWidgets(state, [](QWidget* owner) { ShowTopLeft(*new TCellDraw(owner)); });
}
BENCHMARK(BM_ThousandShownNewViews)->Unit(benchmark::kMillisecond)->UseRealTime();

// A document of large patterns, none of them scrolled to: as many as the views' shared cell
// budget admits (some 2,970 at a byte and a mark a cell; 3,000 would pass it, and the Open refuse
// the board past it).
void BM_HalfLive802ViewsToTheBudget(benchmark::State& state)
{
    const std::size_t cells = static_cast<std::size_t>(Side) * Side;
    const std::size_t perView = cells + (cells + 7) / 8;
    const int count = static_cast<int>((TCellDraw::CellMemoryBudget - TCellDraw::CellMemoryInUse()) / perView);
    ThousandWidgets(state, [](QWidget* owner) { PaintHalfLive(*new TCellDraw(owner)); }, count);
    state.counters["views"] = count;
}
BENCHMARK(BM_HalfLive802ViewsToTheBudget)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ThousandPlainWidgets(benchmark::State& state)
{
    ThousandWidgets(state, [](QWidget* owner) { new QWidget(owner); });
}
BENCHMARK(BM_ThousandPlainWidgets)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
