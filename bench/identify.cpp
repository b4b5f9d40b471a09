// Identifying patterns on one core: a document of 1,000 small boards (still lifes, oscillators
// and ships, each where its board puts it), and the R-pentomino and the acorn, whose gliders fly
// off before they settle at generations 1103 and 5206.

#include "life/Identify.h"
#include "tests/support/LifePatterns.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<std::vector<life::Cell>> Boards()
{
    const std::vector<std::vector<life::Cell>> kinds = {
        Picture({"OO", "OO"}),
        Picture({".OO.", "O..O", ".OO."}),
        Picture({".OO.", "O..O", ".O.O", "..O."}),
        Picture({"OO.", "O.O", ".O."}),
        Picture({"OOO"}),
        Picture({".OOO", "OOO."}),
        Picture({"OO..", "OO..", "..OO", "..OO"}),
        Picture({"..O....O..", "OO.OOOO.OO", "..O....O.."}),
        Picture({"..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O", "O....O.O....O",
                 "..OOO...OOO..", ".............", "..OOO...OOO..", "O....O.O....O", "O....O.O....O",
                 "O....O.O....O", ".............", "..OOO...OOO.."}),
        Picture({".O.", "..O", "OOO"}),
        Picture({".O..O", "O....", "O...O", "OOOO."}),
    };
    std::vector<std::vector<life::Cell>> boards;
    for (int i = 0; i < 1000; ++i) {
        std::vector<life::Cell> board = kinds[static_cast<std::size_t>(i) % kinds.size()];
        for (life::Cell& cell : board)
            cell = {cell.X + 37 * i, cell.Y - 11 * i};
        boards.push_back(std::move(board));
    }
    return boards;
}

void Document1000Boards(benchmark::State& state)
{
    const std::vector<std::vector<life::Cell>> boards = Boards();
    for (auto _ : state)
        for (const std::vector<life::Cell>& board : boards)
            benchmark::DoNotOptimize(life::Identify(board, life::ConwayRule).Kind);
    state.counters["boards/s"] = benchmark::Counter(static_cast<double>(state.iterations() * boards.size()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(Document1000Boards)->Unit(benchmark::kMillisecond);

void Methuselah(benchmark::State& state, const std::vector<life::Cell>& cells)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(life::Identify(cells, life::ConwayRule).SettlesAt);
}
BENCHMARK_CAPTURE(Methuselah, RPentomino, Picture({".OO", "OO.", ".O."}))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Methuselah, Acorn, Picture({".O.....", "...O...", "OO..OOO"}))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
