// Living boards: the frame time of painting the part of an 802 x 802 soup board that the main
// window shows at start while the board runs as fast as it goes, beside the same paint of the
// board as Open drew it; and the step rate of 100 glider boards running at once, beside one
// glider board alone and 100 glider universes stepped one after another on one thread; and what
// making 1,000 boards live costs beside the views alone.

#include "app/boards/LivingBoard.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "life/Universe.h"
#include "platform/Application.h"

#include "bench/support/BoardDocument.h"
#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Side = 802;

// A board of Side x Side cells whose inner 800 x 800 cells are a random soup at half density, the
// pattern of chunk 1.
std::unique_ptr<TCellDraw> SoupBoard()
{
    std::vector<life::Cell> cells;
    std::mt19937 random(802);
    for (int x = 1; x < Side - 1; ++x)
        for (int y = 1; y < Side - 1; ++y)
            if (random() & 1)
                cells.push_back({x, y});
    return BoardOfCells(1, std::move(cells), Side, Side);
}

// A glider on a board of 7 x 5 cells, the pattern of chunk `number`.
std::unique_ptr<TCellDraw> GliderBoard(int number)
{
    return BoardOfCells(number, {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}, 7, 5);
}

// The part of a view the main window's scroll box shows at start, painted through the view's
// paint event as the screen shows it.
void ShowTopLeft(TCellDraw& view)
{
    static QImage screen(581, 505, QImage::Format_RGB32);
    view.render(&screen, QPoint(), QRegion(screen.rect()));
    benchmark::DoNotOptimize(screen.pixel(8, 8));
}

void RunEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_SoupFrameAsOpenDrewIt(benchmark::State& state)
{
    const auto view = SoupBoard();
    for (auto _ : state)
        ShowTopLeft(*view);
}
BENCHMARK(BM_SoupFrameAsOpenDrewIt)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each frame first takes the latest generation the pool has stepped to, then paints.
void BM_SoupFrameWhileRunning(benchmark::State& state)
{
    const auto view = SoupBoard();
    auto* board = new TLivingBoard(view.get(), 1);
    board->SetSpeed(0);
    board->Run();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        ShowTopLeft(*view);
        ++frames;
    }
    board->Pause();
    board->Settle();
    state.counters["generations"] = static_cast<double>(board->Generation());
    state.counters["population"] = static_cast<double>(board->Population());
    Document = TDocument();
}
BENCHMARK(BM_SoupFrameWhileRunning)->Unit(benchmark::kMillisecond)->UseRealTime();

// Glider boards running as fast as they go, none of them shown; each iteration runs the event
// loop for a fifth of a second and counts the generations all boards advanced.
void RunGliderBoards(benchmark::State& state, int count)
{
    std::vector<std::unique_ptr<TCellDraw>> views;
    std::vector<TLivingBoard*> boards;
    for (int n = 1; n <= count; ++n) {
        views.push_back(GliderBoard(n));
        boards.push_back(new TLivingBoard(views.back().get(), n));
        boards.back()->SetSpeed(0);
        boards.back()->Run();
    }
    double generations = 0;
    for (auto _ : state) {
        std::uint64_t before = 0, after = 0;
        for (TLivingBoard* board : boards)
            before += board->Generation();
        RunEventLoopFor(200);
        for (TLivingBoard* board : boards)
            after += board->Generation();
        generations += static_cast<double>(after - before);
    }
    for (TLivingBoard* board : boards)
        board->Cancel();
    for (TLivingBoard* board : boards)
        board->Wait();
    state.counters["generations/s"] = benchmark::Counter(generations, benchmark::Counter::kIsRate);
    state.counters["per board/s"] = benchmark::Counter(generations / count, benchmark::Counter::kIsRate);
    views.clear();
    Document = TDocument();
}

void BM_HundredGliderBoards(benchmark::State& state)
{
    RunGliderBoards(state, 100);
}
BENCHMARK(BM_HundredGliderBoards)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_OneGliderBoard(benchmark::State& state)
{
    RunGliderBoards(state, 1);
}
BENCHMARK(BM_OneGliderBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What making boards live adds to Open: 1,000 glider views made live, beside the same views alone.
void ThousandGliderViews(benchmark::State& state, bool live)
{
    for (auto _ : state) {
        QWidget owner;
        for (int n = 1; n <= 1000; ++n) {
            auto* view = new TCellDraw(&owner);
            if (live)
                new TLivingBoard(view, n);
            view->SetBoardHeight(5);
            view->SetBoardWidth(7);
            view->SetCell(2, 1, 1);
        }
        state.PauseTiming();
        Document = TDocument();
        state.ResumeTiming();
    }
}

void BM_ThousandGliderViews(benchmark::State& state)
{
    ThousandGliderViews(state, false);
}
BENCHMARK(BM_ThousandGliderViews)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThousandLiveGliderViews(benchmark::State& state)
{
    ThousandGliderViews(state, true);
}
BENCHMARK(BM_ThousandLiveGliderViews)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine alone: 100 glider universes, each stepped in turn on this thread.
void BM_HundredGliderUniversesOnOneThread(benchmark::State& state)
{
    std::vector<std::unique_ptr<life::Universe>> universes;
    const std::vector<life::Cell> glider{{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    for (int n = 0; n < 100; ++n) {
        universes.push_back(std::make_unique<life::Universe>());
        universes.back()->Load(glider);
    }
    double generations = 0;
    for (auto _ : state) {
        for (auto& universe : universes)
            universe->Step(1);
        generations += 100;
    }
    state.counters["generations/s"] = benchmark::Counter(generations, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredGliderUniversesOnOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

}   // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
