// Running boards sharing the machine: a Gosper gun board in view running as fast as it goes,
// alone and beside 100 more gun boards out of view that run as fast as they go. Each reports the
// frames a second the board in view paints (new generations painted), the generations a second it and all boards advance,
// the cores the process uses and the most threads it had. The lone board is the anchor: what a
// board in view should keep however many others run.

#include "app/boards/LivingBoard.h"
#include "components/CellDraw.h"
#include "document/Document.h"

#include "bench/support/BoardDocument.h"
#include "bench/support/QtBenchmark.h"
#include "tests/support/LifePatterns.h"
#include "tests/support/ProcessThreads.h"

#include <benchmark/benchmark.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the frames a board paints: its paints that show a generation it had not painted.
class TFrameCounter : public QObject {
public:
    TFrameCounter(QWidget& view, const TLivingBoard& board) : board_(board) { view.installEventFilter(this); }
    int Frames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && board_.Generation() != painted_) {
            painted_ = board_.Generation();
            ++Frames;
        }
        return false;
    }

private:
    const TLivingBoard& board_;
    std::uint64_t painted_ = 0;
};

double ProcessSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// One gun board in view in a shown window, and `others` gun boards of the same window below its
// bottom edge, out of view; all run as fast as they go. Each iteration runs the event loop for a
// second, sampling the thread count every 50 ms.
void RunGunBoards(benchmark::State& state, int others)
{
    QWidget window;
    window.resize(400, 200);
    std::vector<std::unique_ptr<TCellDraw>> views;
    // Gosper's glider gun, 36 x 9 cells, in its board's margin.
    const std::vector<life::Cell> gun = GosperGun(1, 1);
    for (int n = 1; n <= others + 1; ++n) {
        views.push_back(BoardOfCells(n, gun, 38, 11, &window));
        views.back()->move(0, n == 1 ? 0 : 1000 + 100 * n);
    }
    window.show();
    std::vector<TLivingBoard*> boards;
    for (int n = 1; n <= others + 1; ++n) {
        boards.push_back(new TLivingBoard(views[static_cast<std::size_t>(n - 1)].get(), n));
        boards.back()->SetSpeed(0);
        boards.back()->Run();
    }
    TFrameCounter painted(*views.front(), *boards.front());
    const auto generations = [&] {
        std::uint64_t sum = 0;
        for (TLivingBoard* board : boards)
            sum += board->Generation();
        return static_cast<double>(sum);
    };
    double frames = 0, inView = 0, all = 0, cpu = 0;
    int threads = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { threads = std::max(threads, ThreadCount()); });
    sampler.start(50);
    for (auto _ : state) {
        const int paintsBefore = painted.Frames;
        const double inViewBefore = static_cast<double>(boards.front()->Generation());
        const double allBefore = generations();
        const double cpuBefore = ProcessSeconds();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        frames += painted.Frames - paintsBefore;
        inView += static_cast<double>(boards.front()->Generation()) - inViewBefore;
        all += generations() - allBefore;
        cpu += ProcessSeconds() - cpuBefore;
    }
    for (TLivingBoard* board : boards)
        board->Cancel();
    for (TLivingBoard* board : boards)
        board->Wait();
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["in view gen/s"] = benchmark::Counter(inView, benchmark::Counter::kIsRate);
    state.counters["all gen/s"] = benchmark::Counter(all, benchmark::Counter::kIsRate);
    state.counters["cores"] = benchmark::Counter(cpu, benchmark::Counter::kIsRate);
    state.counters["threads"] = threads;
    views.clear();
    Document = TDocument();
}

void BM_GunBoardInViewAlone(benchmark::State& state)
{
    RunGunBoards(state, 0);
}
BENCHMARK(BM_GunBoardInViewAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

void BM_GunBoardInViewBesideHundredRunning(benchmark::State& state)
{
    RunGunBoards(state, 100);
}
BENCHMARK(BM_GunBoardInViewBesideHundredRunning)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5);

}   // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
