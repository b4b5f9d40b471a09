#pragma once
// The collections of the Open and Close benchmarks: chunks of two prose lines over a glider.

#include "bench/support/QtBenchmark.h"

#include <filesystem>
#include <fstream>
#include <string>

// Chunk `n`'s prose and its pattern line, each with its line end, as the collection holds them
// and the split writes them to the chunk files.
inline std::string Prose(int n)
{
    return "Chunk " + std::to_string(n) + ": a short paragraph of prose above its pattern,\r\n"
           "and a second line that ends it.\r\n";
}
inline constexpr char kGlider[] = "bo$2bo$3o!\r\n";

// A collection of `chunks` such chunks in the run's folder; its path.
inline std::string WriteCollection(int chunks)
{
    const std::filesystem::path path = BenchFolder() / ("collection-" + std::to_string(chunks) + ".txt");
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= chunks; ++n)
        out << Prose(n) << kGlider;
    return path.string();
}
