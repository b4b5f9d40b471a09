// The exporter run on the Gosper gun's sample collection to generation 10^6, 10^9 and 10^12,
// beside the same run without --generations: each run is the whole program, started and waited
// for, so the difference is what running the boards costs (the quadtree's jumps, the JSON's
// figures, the stage read zoomed out). The exporter is the one built beside the benchmarks
// (build/gridscribe-render); build it first.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path Exporter()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "gridscribe-render";
}

fs::path Collection()
{
    return fs::path(__FILE__).parent_path().parent_path() / "samples" / "glider-gun-rle.txt";
}

// Runs the exporter with `arguments` and waits for it; false when it did not end well.
bool RunExporter(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string program = Exporter().string();
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Argument 0: no --generations; otherwise 10^argument generations.
void BM_ExporterOnTheGun(benchmark::State& state)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path json = fs::temp_directory_path() / ("gridscribe-bench-gun-" + std::to_string(::getpid()) + ".json");
    std::vector<std::string> arguments{"--quiet", "--json", json.string()};
    if (state.range(0) > 0)
        arguments.insert(arguments.end(), {"--generations", "1" + std::string(static_cast<std::size_t>(state.range(0)), '0')});
    arguments.push_back(Collection().string());
    for (auto _ : state)
        if (!RunExporter(arguments)) {
            state.SkipWithError("the exporter failed; is build/gridscribe-render built?");
            break;
        }
    fs::remove(json);
}
BENCHMARK(BM_ExporterOnTheGun)->Arg(0)->Arg(6)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
