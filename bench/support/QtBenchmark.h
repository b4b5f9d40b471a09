#pragma once
// What the benchmark programs that use Qt share: a program folder of their own, and a main that
// starts Qt off-screen, runs the benchmarks and cleans up.

#include "platform/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench_support {

inline bool& BenchFolderMade()
{
    static bool made = false;
    return made;
}

} // namespace bench_support

// A fresh folder for the run's files, with an empty scratch folder "temp" in it, so that it can
// stand for the program's folder; made on first use and removed when RunQtBenchmarks ends.
inline std::filesystem::path BenchFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridscribe-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::filesystem::create_directory(std::filesystem::path(pattern) / "temp");
        bench_support::BenchFolderMade() = true;
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The main of a benchmark program that uses Qt, with `run` to run the benchmarks (a window of
// their own about them, say). Qt lives here, in main, so that it is shut down before the
// program's globals go.
template <typename Run>
int RunQtBenchmarks(int argc, char** argv, Run run)
{
    SetQtEnvironment(TScreen::Offscreen);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    run();
    benchmark::Shutdown();
    if (bench_support::BenchFolderMade()) {
        std::error_code error;
        std::filesystem::remove_all(BenchFolder(), error);
    }
    return 0;
}

inline int RunQtBenchmarks(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, [] { benchmark::RunSpecifiedBenchmarks(); });
}
