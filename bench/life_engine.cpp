// The Life engine beside the plain reference stepper of the tests, in one run: a 1024 x 1024
// random soup (density 0.35) for its first 100 generations and for 1000, the R-pentomino to
// generation 5000, a dense 800 x 800 board for 100 generations, and a 4096 x 4096 soup for 20
// generations, large enough to share among threads. The engine runs on one thread with its best
// instruction set, on one with AVX2 and with SSE2 alone, and with the threads it uses by default.
// Cell updates per second count the soup's or board's own area for each generation, whatever the
// pattern grows into; for the R-pentomino they count the area of its final bounding box.
// Also: the soup once it has settled into ash, and reading an 802 x 802 board's cells out of a
// running soup, as a painter does per frame. And the soup's first 100 generations under rules of
// the other families, beside Conway's, on each instruction set: isotropic ones (tlife, with two
// shapes that differ from Life, one with letters at nearly every count, and one drawn at random),
// rules with B0 with and without S8, and Life on a torus the size of the soup.
//
// The bound: what the tile evolution could reach on this processor if it did nothing but issue its
// instructions, at the rate the processor issues independent instructions of the kernel's kinds
// (vector logic of the kernel's width beside scalar additions, measured here by loops of them),
// divided by the instructions the kernel retires per 64-cell row (counted one by one over the
// evolution of a soup tile). KernelAlone/Conway gives it per instruction set beside the kernel
// alone on one tile in the cache; the soup benchmarks give it beside the whole engine.

#include "life/Hensel.h"
#include "life/Kernel.h"
#include "life/Rule.h"
#include "life/Universe.h"
#include "tests/support/LifePatterns.h"
#include "tests/support/ReferenceLife.h"

#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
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

const char* SetName(life::InstructionSet set)
{
    return set == life::InstructionSet::Avx512 ? "Avx512" : set == life::InstructionSet::Avx2 ? "Avx2" : "Sse2";
}

// The instructions this thread executes in `work`, counted one by one: the processor's trap flag
// raises a trap after every instruction, whose handler counts it (virtual machines often offer no
// performance counters). Slow, a few microseconds an instruction, so for a few calls only.
volatile std::uint64_t gTraps = 0;

void CountTrap(int)
{
    gTraps = gTraps + 1;
}

template <typename Work>
std::uint64_t InstructionsOf(Work work)
{
    struct sigaction counting, usual;
    std::memset(&counting, 0, sizeof counting);
    counting.sa_handler = CountTrap;
    sigaction(SIGTRAP, &counting, &usual);
    gTraps = 0;
    // Past the red zone below the stack pointer, which the compiler may be using.
    asm volatile("sub $128, %%rsp\n\tpushfq\n\torq $0x100, (%%rsp)\n\tpopfq\n\tadd $128, %%rsp" ::: "memory", "cc");
    work();
    asm volatile("sub $128, %%rsp\n\tpushfq\n\tandq $~0x100, (%%rsp)\n\tpopfq\n\tadd $128, %%rsp" ::: "memory", "cc");
    const std::uint64_t traps = gTraps;
    sigaction(SIGTRAP, &usual, nullptr);
    return traps;
}

// The rate at which the processor issues independent instructions of the kernel's kinds, in
// instructions per second: the best of loops of 8 vector logic instructions of the instruction
// set's width beside 4, 8 or 16 scalar additions, in 8 chains of each kind so that none waits on
// another for long. Some of the kernel's instructions are loads, stores and scalar work that
// issue beside its vector logic, so that vector logic alone does not bound it.
#define ISSUE_LOOP(name, vector, last, ...)                                                               \
    void name(std::uint64_t rounds)                                                                       \
    {                                                                                                     \
        asm volatile("1:\n\t" vector(0) vector(1) vector(2) vector(3) vector(4) vector(5) vector(6)          \
                         vector(7) __VA_ARGS__ "dec %0\n\tjnz 1b\n\t" last                                 \
                     : "+r"(rounds)                                                                \
                     :                                                                             \
                     : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "r8", "r9", \
                       "r10", "r11", "r12", "r13", "r14", "r15", "cc");                              \
    }
#define TERNARY(n) "vpternlogq $0x96, %%zmm8, %%zmm8, %%zmm" #n "\n\t"
#define XOR256(n) "vpxor %%ymm8, %%ymm" #n ", %%ymm" #n "\n\t"
#define XOR128(n) "pxor %%xmm8, %%xmm" #n "\n\t"
#define ADDS4 "add $1, %%r8\n\tadd $1, %%r9\n\tadd $1, %%r10\n\tadd $1, %%r11\n\t"
#define ADDS8 ADDS4 "add $1, %%r12\n\tadd $1, %%r13\n\tadd $1, %%r14\n\tadd $1, %%r15\n\t"
ISSUE_LOOP(Ternary4, TERNARY, "vzeroupper", ADDS4)
ISSUE_LOOP(Ternary8, TERNARY, "vzeroupper", ADDS8)
ISSUE_LOOP(Ternary16, TERNARY, "vzeroupper", ADDS8 ADDS8)
ISSUE_LOOP(Xor256x4, XOR256, "vzeroupper", ADDS4)
ISSUE_LOOP(Xor256x8, XOR256, "vzeroupper", ADDS8)
ISSUE_LOOP(Xor256x16, XOR256, "vzeroupper", ADDS8 ADDS8)
ISSUE_LOOP(Xor128x4, XOR128, "", ADDS4)
ISSUE_LOOP(Xor128x8, XOR128, "", ADDS8)
ISSUE_LOOP(Xor128x16, XOR128, "", ADDS8 ADDS8)

struct IssueLoop {
    life::InstructionSet Set;
    void (*Run)(std::uint64_t rounds);
    int PerRound;   // the loop's own two instructions included
};
constexpr IssueLoop kIssueLoops[] = {
    {life::InstructionSet::Avx512, Ternary4, 14}, {life::InstructionSet::Avx512, Ternary8, 18},
    {life::InstructionSet::Avx512, Ternary16, 26}, {life::InstructionSet::Avx2, Xor256x4, 14},
    {life::InstructionSet::Avx2, Xor256x8, 18},    {life::InstructionSet::Avx2, Xor256x16, 26},
    {life::InstructionSet::Sse2, Xor128x4, 14},    {life::InstructionSet::Sse2, Xor128x8, 18},
    {life::InstructionSet::Sse2, Xor128x16, 26},
};

double IssueRate(life::InstructionSet set)
{
    // Many short attempts, the fastest taken: a shared machine interrupts some of them.
    constexpr std::uint64_t Rounds = std::uint64_t{1} << 20;
    double best = 0;
    for (const IssueLoop& loop : kIssueLoops) {
        if (loop.Set != set)
            continue;
        for (int attempt = 0; attempt < 50; ++attempt) {
            const auto start = std::chrono::steady_clock::now();
            loop.Run(Rounds);
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            best = std::max(best, loop.PerRound * static_cast<double>(Rounds) / seconds.count());
        }
    }
    return best;
}

// A soup tile and its eight neighbours, for the kernel alone.
struct KernelTile {
    std::uint64_t Rows[1 + life::DirectionCount][life::TileSize];
    std::uint64_t Out[life::TileSize] = {};
    life::TileInput Input;

    KernelTile()
    {
        std::mt19937_64 random(64);
        for (auto& rows : Rows)
            for (std::uint64_t& row : rows)
                row = random() & random();   // a quarter of the cells alive
        for (int i = 0; i <= life::DirectionCount; ++i)
            Input.In[i] = Rows[i];
    }
};

// The bound of Conway's Life on the instruction set, in cell updates per second, with what it
// is made of; counted once per instruction set.
struct Bound {
    double InstructionsPerWord = 0;
    double IssuePerSecond = 0;
    double CellUpdatesPerSecond = 0;
};

Bound BoundOf(life::InstructionSet set)
{
    static std::map<life::InstructionSet, Bound> bounds;
    const auto found = bounds.find(set);
    if (found != bounds.end())
        return found->second;
    const life::InstructionSet usual = life::ActiveInstructionSet();
    Bound bound;
    if (life::UseInstructionSet(set)) {
        const life::RuleMasks masks(life::ConwayRule);
        const life::EvolveFunction evolve = life::SelectEvolve(masks);
        KernelTile tile;
        constexpr int Tiles = 10;
        const std::uint64_t instructions = InstructionsOf([&] {
            for (int i = 0; i < Tiles; ++i)
                benchmark::DoNotOptimize(evolve(tile.Input, masks, tile.Out));
        });
        bound.InstructionsPerWord = static_cast<double>(instructions) / (Tiles * life::TileSize);
        bound.IssuePerSecond = IssueRate(set);
        bound.CellUpdatesPerSecond = bound.IssuePerSecond / bound.InstructionsPerWord * 64;
    }
    life::UseInstructionSet(usual);
    return bounds[set] = bound;
}

// The kernel alone evolving one tile in the cache under a rule; Conway's beside its bound, the
// others for their ratio to it without the differences of the patterns they grow.
void KernelAlone(benchmark::State& state, life::InstructionSet set, const char* rule)
{
    const life::InstructionSet usual = life::ActiveInstructionSet();
    if (!life::UseInstructionSet(set)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    const life::Rule parsed = life::ParseRule(rule);
    if (parsed == life::ConwayRule) {
        const Bound bound = BoundOf(set);
        state.counters["instructions/word"] = bound.InstructionsPerWord;
        state.counters["issue/s"] = bound.IssuePerSecond;
        state.counters["bound"] = bound.CellUpdatesPerSecond;
        life::UseInstructionSet(set);
    }
    const life::RuleMasks masks(parsed);
    const life::EvolveFunction evolve = life::SelectEvolve(masks);
    KernelTile tile;
    for (auto _ : state)
        benchmark::DoNotOptimize(evolve(tile.Input, masks, tile.Out));
    life::UseInstructionSet(usual);
    const double cells = static_cast<double>(state.iterations()) * life::TileSize * life::TileSize;
    state.counters["cell-updates/s"] = benchmark::Counter(cells, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(KernelAlone, Conway/Sse2, life::InstructionSet::Sse2, "B3/S23");
BENCHMARK_CAPTURE(KernelAlone, Conway/Avx2, life::InstructionSet::Avx2, "B3/S23");
BENCHMARK_CAPTURE(KernelAlone, Conway/Avx512, life::InstructionSet::Avx512, "B3/S23");
BENCHMARK_CAPTURE(KernelAlone, HighLife/Avx512, life::InstructionSet::Avx512, "B36/S23");
BENCHMARK_CAPTURE(KernelAlone, Isotropic/Avx2, life::InstructionSet::Avx2, "B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8");
BENCHMARK_CAPTURE(KernelAlone, Isotropic/Avx512, life::InstructionSet::Avx512, "B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8");

// How the engine runs: on one thread with the given instruction set or the processor's best, or
// with the threads it uses by default.
struct Engine {
    std::optional<life::InstructionSet> Set;
    bool Threads = false;
};
constexpr Engine kBest{};
constexpr Engine kThreads{{}, true};

void RunEngine(benchmark::State& state, const Workload& work, Engine engine, const life::Rule& rule = life::ConwayRule)
{
    const life::InstructionSet usual = life::ActiveInstructionSet();
    if (engine.Set && !life::UseInstructionSet(*engine.Set)) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    life::Universe universe;
    universe.SetRule(rule);
    if (!engine.Threads)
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
    const life::InstructionSet used = life::ActiveInstructionSet();
    life::UseInstructionSet(usual);
    Report(state, work);
    if (!engine.Threads)
        state.counters["bound"] = BoundOf(used).CellUpdatesPerSecond;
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

#define LIFE_BENCHMARKS(Name, Make)                                                                                  \
    void Name##_Engine(benchmark::State& state) { RunEngine(state, Make, kBest); }                                  \
    void Name##_EngineAvx2(benchmark::State& state) { RunEngine(state, Make, {life::InstructionSet::Avx2}); }       \
    void Name##_EngineSse2(benchmark::State& state) { RunEngine(state, Make, {life::InstructionSet::Sse2}); }       \
    void Name##_EngineThreads(benchmark::State& state) { RunEngine(state, Make, kThreads); }                        \
    void Name##_Reference(benchmark::State& state) { RunReference(state, Make); }                                    \
    BENCHMARK(Name##_Engine)->Unit(benchmark::kMillisecond);                                                         \
    BENCHMARK(Name##_EngineAvx2)->Unit(benchmark::kMillisecond);                                                     \
    BENCHMARK(Name##_EngineSse2)->Unit(benchmark::kMillisecond);                                                     \
    BENCHMARK(Name##_EngineThreads)->Unit(benchmark::kMillisecond);                                                  \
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

// An isotropic rule drawn at random: each shape born or surviving by the toss of a coin, but for
// birth with no neighbours.
life::Rule RandomIsotropicRule()
{
    std::mt19937_64 random(23);
    const std::uint64_t shapes = (std::uint64_t{1} << life::ShapeCount) - 1;
    return life::Canonical(life::Rule{0, 0, random() & shapes & ~std::uint64_t{1}, random() & shapes, {}});
}

// The soup's first 100 generations under rules of each family, on one thread with each
// instruction set; Conway's again for the ratio in the same run.
struct Family {
    const char* Name;
    life::Rule Rule;
};

const bool kFamiliesRegistered = [] {
    const Family families[] = {
        {"Conway", life::ConwayRule},
        {"HighLife", life::ParseRule("B36/S23")},
        {"IsotropicTLife", life::ParseRule("B3/S2-i34q")},
        {"IsotropicJustFriends", life::ParseRule("B2-a/S12")},
        {"IsotropicB37S2-i34q", life::ParseRule("B37/S2-i34q")},
        {"IsotropicB3S23-a4ei6", life::ParseRule("B3_S23-a4ei6")},
        {"IsotropicManyLetters", life::ParseRule("B2ein3cijn4cnrwy5cnq6e/S1c2-ai3acny4anqy5c6ek8")},
        {"IsotropicRandom", RandomIsotropicRule()},
        {"B0WithS8AntiLife", life::ParseRule("B0123478/S01234678")},
        {"B0WithoutS8", life::ParseRule("B0125678/S0125")},
        {"TorusConway", life::ParseRule("B3/S23:T1024,1024")},
    };
    for (const life::InstructionSet set : {life::InstructionSet::Avx512, life::InstructionSet::Avx2, life::InstructionSet::Sse2})
        for (const Family& family : families)
            benchmark::RegisterBenchmark((std::string("Families_First100/") + family.Name + "/" + SetName(set)).c_str(),
                                         [family, set](benchmark::State& state) {
                                             state.SetLabel(life::RuleText(family.Rule));
                                             RunEngine(state, kSoup100, {set}, family.Rule);
                                         })
                ->Unit(benchmark::kMillisecond);
    return true;
}();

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
