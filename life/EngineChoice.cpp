#include "life/EngineChoice.h"

namespace life {

Engine ChooseEngine(const EngineFacts& facts)
{
    if (!facts.InPlane || facts.Population > TileCellLimit)
        return Engine::Quadtree;
    const bool repeats = facts.DistinctNodes && facts.Population >= RepeatCells * facts.DistinctNodes;
    if (facts.Generations < QuadtreeGenerations)
        return facts.Current == Engine::Quadtree && repeats ? Engine::Quadtree : Engine::Tiles;
    if (facts.Generations / GenerationsPerCell >= facts.Population || repeats)
        return Engine::Quadtree;
    return Engine::Tiles;
}

}  // namespace life
