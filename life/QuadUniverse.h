#pragma once
// The quadtree universe (HashLife): the same automata as life::Universe, held as a hashed
// quadtree of canonical nodes, so that a pattern with regular structure in space and time goes
// ahead by huge numbers of generations at once. The Gosper glider gun reaches generation 10^12,
// with 166,666,666,713 cells, in milliseconds; a chaotic soup is faster on the tiles.
//
// The plane: unbounded (up to 2^100 cells a side), not the tiles' torus. Cells are loaded and
// read in the tiles' 32-bit coordinates: BoundingBox, ReadRect and LiveCells see the window of
// columns and rows -2^31 to 2^31 - 1, which is the tiles' whole plane, and for a pattern that
// stays inside it they answer as the tiles do, the rectangle of ReadRect wrapping around at the
// window's edges like the tiles' plane. Cells that travel out of the window are not lost: they
// go on evolving and count in the population and in WideBoundingBox, but the 32-bit calls do not
// list them. Unlike on the torus, nothing wraps around: a pattern that the tiles would see
// across their seam (at column 2^31 - 1 and -2^31) is two pieces 2^32 cells apart here.
//
// Steps: Step(count) goes through the binary digits of count, each a pass of 2^j generations
// down the tree, after the tree has been given room for the pattern to grow. Results are
// memoised per node for the step size they were made for.
//
// Memory: the nodes may take up to the memory budget. When they fill it, the nodes that the
// current generation no longer needs are collected (first keeping the memoised results that are
// still reachable, then without them); a step that does not fit even then is retried in halves,
// down to single generations, and only a single generation that does not fit throws
// PatternTooLarge, with the universe at the last generation it reached.
//
// Threads: as life::Universe, one thread at a time, no locks; const members do not change the
// tree and may run together while no non-const member runs.

#include "life/QuadEvolve.h"
#include "life/QuadNodes.h"
#include "life/QuadPattern.h"
#include "life/Rule.h"
#include "life/Universe.h"
#include "life/Wide.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace life {

// A rectangle anywhere on the quadtree's plane; Width 0 for none.
struct WideRect {
    Int128 Left = 0;
    Int128 Top = 0;
    Int128 Width = 0;
    Int128 Height = 0;

    bool operator==(const WideRect&) const = default;
};

class QuadUniverse {
public:
    static constexpr std::size_t DefaultMemoryBudget = Universe::DefaultMemoryBudget;

    QuadUniverse();
    QuadUniverse(const QuadUniverse&) = delete;
    QuadUniverse& operator=(const QuadUniverse&) = delete;

    // Replaces everything with the live cells (in any order, repeats allowed) at generation 0.
    // Throws PatternTooLarge, leaving the universe as it was, when they need more nodes than
    // the memory budget holds.
    void Load(std::span<const Cell> cells);
    // Replaces everything with the pattern's tree and generation (a macrocell file's, or a
    // snapshot). Throws QuadPatternError for a list that is no tree and PatternTooLarge as above.
    void Load(const QuadPattern& pattern);
    void Clear();

    const Rule& CurrentRule() const { return rule_; }
    // Whether the quadtree runs `rule`: every rule of the unbounded plane without birth on no
    // neighbours (those, and bounded grids, are the tiles' alone).
    static bool Runs(const Rule& rule);
    // Throws RuleError for a rule it does not run.
    void SetRule(const Rule& rule);

    void Step(std::uint64_t count = 1);

    // The generation, UINT64_MAX once past it; WideGeneration and GenerationText are exact.
    std::uint64_t Generation() const { return Saturated64(generation_); }
    UInt128 WideGeneration() const { return generation_; }
    std::string GenerationText() const { return DecimalText(generation_); }

    // The live cells, UINT64_MAX when that many or more; WidePopulation and PopulationText are
    // exact (to 2^128 - 1, far beyond what a generation count in 64 bits lets grow).
    std::uint64_t Population() const;
    UInt128 WidePopulation() const;
    std::string PopulationText() const { return DecimalText(WidePopulation()); }
    bool Empty() const;

    // The smallest rectangle holding the live cells of the 32-bit window; Width 0 for none.
    Rect BoundingBox() const;
    // The smallest rectangle holding every live cell, wherever it is.
    WideRect WideBoundingBox() const;
    // Whether every live cell is in the 32-bit window, so that the 32-bit calls see them all.
    bool InWindow() const;
    // As Universe::ReadRect.
    void ReadRect(const Rect& area, CellRows& rows) const;
    // Every live cell of the window, row by row from the top, each row from the west. Throws
    // PatternTooLarge when the list would not fit in the memory budget.
    std::vector<Cell> LiveCells() const;
    // The live cells of the rectangle (wrapping as ReadRect's), in the same order; throws as
    // LiveCells does. Its cost is that of the cells and the nodes along the rectangle's edges,
    // not of the rectangle, so any rectangle may be asked for.
    std::vector<Cell> LiveCells(const Rect& area) const;
    // How many live cells the rectangle holds, exact, at the same cost.
    UInt128 CountCells(const Rect& area) const;
    // The plane seen in blocks of 2^shift x 2^shift cells (shift 1 to 24), as
    // Universe::ReadBlocks: block (bx, by) holds the cells of columns bx * 2^shift to
    // (bx + 1) * 2^shift - 1 and the same for rows, on the whole plane, also beyond the 32-bit
    // window. The cost is that of the blocks with live cells in the area.
    void ReadBlocks(const Rect& area, int shift, CellRows& rows) const;
    // A hash of the current generation's live cells, equal for equal sets of live cells however
    // they were reached (as Universe::Hash, though the two hash differently). Costs a pass over
    // the distinct nodes.
    std::uint64_t Hash() const;

    // The current generation as a list of nodes, to come back to (Restore, which keeps the
    // current rule) or to write as a macrocell file. It does not depend on the node store, so it
    // stays good across collections, loads and rule changes.
    using Snapshot = QuadPattern;
    Snapshot Save() const;
    void Restore(const Snapshot& snapshot) { Load(snapshot); }

    void SetMemoryBudget(std::size_t bytes);
    std::size_t MemoryBudget() const { return budget_; }
    std::size_t MemoryUsed() const { return nodes_.Bytes(); }

    // How much of the work the node table saved: of the nodes asked for since the universe was
    // made, the share that already existed. Near 1 for regular patterns, lower for chaos.
    double HitRate() const;
    // The distinct nodes of the current generation: few beside the population when the pattern
    // repeats in space.
    std::size_t DistinctNodes() const;

private:
    void StepPower(int step);
    void Collect();
    NodeId Expand(NodeId root);
    NodeId Shrink(NodeId root);
    NodeId Grown(NodeId root, int level);
    bool RingEmpty(NodeId root) const;
    bool QuarterEmpty(NodeId root) const;
    NodeId Build(std::span<const std::pair<std::uint64_t, std::uint64_t>> leaves, int level);
    NodeId Built(const QuadPattern& pattern);
    int Level() const { return nodes_.At(root_).Level; }
    Int128 RootLeft() const;
    Int128 RootTop() const;

    QuadNodes nodes_;
    QuadEvolver evolver_;
    Rule rule_;
    NodeId root_ = 0;
    UInt128 generation_ = 0;
    std::size_t budget_ = DefaultMemoryBudget;
};

}  // namespace life
