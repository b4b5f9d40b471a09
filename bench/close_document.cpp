// File, Close and File, Exit of a long document in a shown off-screen window: how long the
// window's thread is held.
//
// Close: the time is the command's and the events it leaves, until the window's thread is back in
// its loop with the empty window painted; longest_turn_ms the longest turn of the loop after it
// while the closed document's views and records are freed a slice at a time, and freed_s when
// they have all gone; emptied_s when the scratch folder is empty (in the background).
// Exit: the time is the command's until the window is hidden; exited_s when the command returns,
// once the folder is empty.
//
// Beside each, in the same repetition, the floor: rm -rf of as many files of the same names and
// contents (rm_rf_s). Each chunk is two prose lines over a glider, two chunk files. Repetitions
// give medians; TMPDIR=/dev/shm keeps the row of 250,000 chunks to a few minutes.

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "document/ScratchEmptying.h"

#include "bench/support/BenchWindow.h"
#include "bench/support/ProseChunks.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The same files in a folder of their own, for rm -rf to delete: the floor of the emptying.
// They are written just before the Open writes the chunk files and deleted just after it, so that
// both meet the disk in the same state: a file whose data is still being written back takes far
// longer to delete than one whose data never left memory.
const fs::path& FloorFolder()
{
    static const fs::path folder = BenchFolder() / "floor";
    return folder;
}

void WriteFloor(int chunks)
{
    fs::create_directory(FloorFolder());
    for (int n = 1; n <= chunks; ++n) {
        std::ofstream(FloorFolder() / (std::to_string(n) + ".txt"), std::ios::binary) << Prose(n);
        std::ofstream(FloorFolder() / (std::to_string(n) + ".lif"), std::ios::binary) << kGlider;
    }
}

// rm -rf of the floor's files; its seconds.
double RemoveFloor()
{
    const std::string command = "rm -rf '" + FloorFolder().string() + "'";
    const TClock::time_point start = TClock::now();
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("rm -rf failed");
    return Seconds(TClock::now() - start);
}

// Opens the collection of `chunks` chunks in `form` and paints it, with the floor's files written
// before and deleted after, and adds the floor's seconds to `floor`; false, with the benchmark
// told why, when the collection was not shown whole.
bool OpenWithFloor(benchmark::State& state, TForm1& form, const std::string& collection, int chunks, double& floor)
{
    WriteFloor(chunks);
    form.OpenCollection(collection);
    form.repaint();
    QCoreApplication::processEvents();
    floor += RemoveFloor();
    if (ChunkCount == chunks)
        return true;
    state.SkipWithError("the collection was not shown whole");
    return false;
}

void BM_CloseDocument(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const std::string collection = WriteCollection(chunks);
    TBenchWindow window;
    TForm1& form = *window;
    double floor = 0;
    double longest = 0;
    double freed = 0;
    double emptied = 0;
    for (auto _ : state) {
        if (!OpenWithFloor(state, form, collection, chunks, floor))
            break;
        const TClock::time_point start = TClock::now();
        form.close1->trigger();
        QCoreApplication::processEvents();
        form.repaint();
        state.SetIterationTime(Seconds(TClock::now() - start));
        // The loop turns until the folder is empty and it has been idle for a while: the freeing
        // is over. A turn that frees nothing takes microseconds.
        std::optional<TClock::time_point> emptiedAt;
        TClock::time_point lastBusy = start;
        double turnLongest = 0;
        for (int idle = 0; idle < 100 || !emptiedAt;) {
            const TClock::time_point turn = TClock::now();
            QCoreApplication::processEvents();
            const TClock::time_point end = TClock::now();
            turnLongest = std::max(turnLongest, Seconds(end - turn));
            idle = end - turn < std::chrono::milliseconds(1) ? idle + 1 : 0;
            if (idle == 0)
                lastBusy = end;
            if (!emptiedAt && ScratchEmptying().WaitFor(std::chrono::milliseconds(0)))
                emptiedAt = end;
        }
        longest = std::max(longest, turnLongest);
        freed += Seconds(lastBusy - start);
        emptied += Seconds(*emptiedAt - start);
        QCoreApplication::processEvents();
    }
    state.counters["chunks"] = chunks;
    state.counters["longest_turn_ms"] = longest * 1000;
    state.counters["freed_s"] = benchmark::Counter(freed, benchmark::Counter::kAvgIterations);
    state.counters["emptied_s"] = benchmark::Counter(emptied, benchmark::Counter::kAvgIterations);
    state.counters["rm_rf_s"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CloseDocument)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(250000)
    ->ArgName("chunks")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

// The time a window is hidden at.
class THidden final : public QObject {
public:
    std::optional<TClock::time_point> At;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !At)
            At = TClock::now();
        return false;
    }
};

void BM_ExitDocument(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    const std::string collection = WriteCollection(chunks);
    TBenchWindow window;
    TForm1& form = *window;
    THidden hidden;
    form.installEventFilter(&hidden);
    double floor = 0;
    double exited = 0;
    for (auto _ : state) {
        form.show();
        QCoreApplication::processEvents();
        if (!OpenWithFloor(state, form, collection, chunks, floor))
            break;
        hidden.At.reset();
        const TClock::time_point start = TClock::now();
        form.Exit1->trigger();
        const TClock::time_point end = TClock::now();
        if (!hidden.At) {
            state.SkipWithError("the window was not hidden");
            break;
        }
        state.SetIterationTime(Seconds(*hidden.At - start));
        exited += Seconds(end - start);
    }
    form.removeEventFilter(&hidden);
    state.counters["chunks"] = chunks;
    state.counters["exited_s"] = benchmark::Counter(exited, benchmark::Counter::kAvgIterations);
    state.counters["rm_rf_s"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExitDocument)
    ->Arg(25000)
    ->Arg(250000)
    ->ArgName("chunks")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
