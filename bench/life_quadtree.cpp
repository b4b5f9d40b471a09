// The quadtree universe beside the tiles, in one run: the Gosper glider gun to generations 10^5,
// 10^6, 10^9 and 10^12 (the tiles to 10^5 only: to 10^6 they take minutes); Gosper's breeder to
// 10^5 (the tiles to 10^4); a metapixel macrocell to 10^4 (the tiles 10 generations); and the
// 1024 x 1024 soup of bench_life_engine (density 0.35) for 1000 generations on the tiles, on
// the automatic choice and on the quadtree. Every run starts from a fresh universe, so the
// quadtree's memoised results are made within the time measured. The breeder and the metapixel
// are Golly's pattern files, read at run time from the Golly installation when it is there
// (GOLLY_PATTERNS, by default /work/golly/root/usr/share/golly/Patterns) and skipped otherwise.
// Counters: the population reached and the memory the engine holds at the end.

#include "life/AutoUniverse.h"
#include "life/Macrocell.h"
#include "life/QuadUniverse.h"
#include "life/Universe.h"
#include "tests/support/LifePatterns.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<life::Cell> kGosperGun = GosperGun();

std::string GollyPatterns()
{
    const char* folder = std::getenv("GOLLY_PATTERNS");
    return folder ? folder : "/work/golly/root/usr/share/golly/Patterns";
}

// A file's text, gunzipped when its name ends in .gz; nothing when it cannot be read.
std::optional<std::string> FileText(const std::string& path)
{
    if (!std::ifstream(path))
        return std::nullopt;
    if (path.ends_with(".gz")) {
        FILE* pipe = ::popen(("gzip -dc '" + path + "'").c_str(), "r");
        if (!pipe)
            return std::nullopt;
        std::string text;
        char buffer[1 << 16];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, read);
        ::pclose(pipe);
        return text;
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::optional<std::string> kBreeder = FileText(GollyPatterns() + "/Life/Breeders/breeder.lif");
const std::optional<std::string> kMetapixel = FileText(GollyPatterns() + "/HashLife/metapixel-galaxy.mc.gz");

void Report(benchmark::State& state, double population, std::size_t memory)
{
    state.counters["population"] = population;
    state.counters["MiB"] = static_cast<double>(memory) / (1 << 20);
}

void Quadtree(benchmark::State& state, const std::vector<life::Cell>& cells, std::uint64_t generations)
{
    double population = 0;
    std::size_t memory = 0;
    for (auto _ : state) {
        life::QuadUniverse universe;
        universe.Load(cells);
        universe.Step(generations);
        population = static_cast<double>(universe.WidePopulation());
        memory = universe.MemoryUsed();
    }
    Report(state, population, memory);
}

void Tiles(benchmark::State& state, const std::vector<life::Cell>& cells, std::uint64_t generations)
{
    double population = 0;
    std::size_t memory = 0;
    for (auto _ : state) {
        life::Universe universe;
        universe.SetThreadCount(1);
        universe.Load(cells);
        universe.Step(generations);
        population = static_cast<double>(universe.Population());
        memory = universe.MemoryUsed();
    }
    Report(state, population, memory);
}

void GosperGun_Quadtree(benchmark::State& state)
{
    std::uint64_t generations = 1;
    for (int i = 0; i < state.range(0); ++i)
        generations *= 10;
    Quadtree(state, kGosperGun, generations);
}
BENCHMARK(GosperGun_Quadtree)->Arg(5)->Arg(6)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond);

void GosperGun_Tiles_100000(benchmark::State& state)
{
    Tiles(state, kGosperGun, 100000);
}
BENCHMARK(GosperGun_Tiles_100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void Breeder_Quadtree_100000(benchmark::State& state)
{
    if (!kBreeder)
        return state.SkipWithError("breeder.lif is not installed");
    Quadtree(state, Life105Cells(*kBreeder), 100000);
}
BENCHMARK(Breeder_Quadtree_100000)->Unit(benchmark::kMillisecond);

void Breeder_Tiles_10000(benchmark::State& state)
{
    if (!kBreeder)
        return state.SkipWithError("breeder.lif is not installed");
    Tiles(state, Life105Cells(*kBreeder), 10000);
}
BENCHMARK(Breeder_Tiles_10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void Metapixel_Quadtree_10000(benchmark::State& state)
{
    if (!kMetapixel)
        return state.SkipWithError("metapixel-galaxy.mc.gz is not installed");
    const life::Macrocell macrocell = life::ReadMacrocell(*kMetapixel);
    double population = 0;
    std::size_t memory = 0;
    for (auto _ : state) {
        life::QuadUniverse universe;
        universe.SetRule(macrocell.PatternRule);
        universe.Load(macrocell.Pattern);
        universe.Step(10000);
        population = static_cast<double>(universe.WidePopulation());
        memory = universe.MemoryUsed();
    }
    Report(state, population, memory);
}
BENCHMARK(Metapixel_Quadtree_10000)->Unit(benchmark::kMillisecond);

void Metapixel_Tiles_10(benchmark::State& state)
{
    if (!kMetapixel)
        return state.SkipWithError("metapixel-galaxy.mc.gz is not installed");
    life::QuadUniverse loaded;
    loaded.Load(life::ReadMacrocell(*kMetapixel).Pattern);
    Tiles(state, loaded.LiveCells(), 10);
}
BENCHMARK(Metapixel_Tiles_10)->Unit(benchmark::kMillisecond)->Iterations(1);

const std::vector<life::Cell> kSoup = Soup(0, 0, 1024, 1024, 0.35, 2024);

void Soup1024_1000_Tiles(benchmark::State& state)
{
    Tiles(state, kSoup, 1000);
}
BENCHMARK(Soup1024_1000_Tiles)->Unit(benchmark::kMillisecond);

void Soup1024_1000_Automatic(benchmark::State& state)
{
    double population = 0;
    std::size_t memory = 0;
    for (auto _ : state) {
        life::AutoUniverse universe;
        universe.SetThreadCount(1);
        universe.Load(kSoup);
        universe.Step(1000);
        population = static_cast<double>(universe.Population());
        memory = universe.MemoryUsed();
    }
    Report(state, population, memory);
}
BENCHMARK(Soup1024_1000_Automatic)->Unit(benchmark::kMillisecond);

void Soup1024_1000_Quadtree(benchmark::State& state)
{
    Quadtree(state, kSoup, 1000);
}
BENCHMARK(Soup1024_1000_Quadtree)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
