#pragma once
// Known futures of two-state patterns, as tables that every two-state engine is held against:
// a rule, a start, a number of generations, the population then and, when given, exactly the
// cells then. The population is an engine's own: a number, or decimal text past 64 bits.

#include "life/Rule.h"
#include "support/LifePatterns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

template <class PopulationType>
struct KnownLife {
    const char* Name;
    const char* Rule;
    std::vector<life::Cell> Start;
    std::uint64_t Generations;
    PopulationType Population;
    std::vector<life::Cell> Cells;   // when not empty, exactly these cells at the end
};

// A fresh `Engine` loaded with the case's start under its rule and stepped its generations
// reaches that generation, the case's population (as `population` reads it) and its cells.
template <class Engine, class PopulationType, class ReadPopulation>
void ExpectKnownLife(const KnownLife<PopulationType>& c, ReadPopulation population)
{
    Engine universe;
    universe.SetRule(life::ParseRule(c.Rule));
    universe.Load(c.Start);
    universe.Step(c.Generations);
    EXPECT_EQ(universe.Generation(), c.Generations);
    EXPECT_EQ(population(universe), c.Population);
    if (!c.Cells.empty()) {
        EXPECT_EQ(universe.LiveCells(), Shifted(c.Cells, 0, 0));
    }
}
