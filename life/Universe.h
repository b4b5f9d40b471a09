#pragma once
// The universe: a two-state automaton of the Moore neighbourhood (Rule.h) on a plane of
// 2^32 x 2^32 cells, or on a bounded grid inside it, stepped by whole generations.
//
// The plane: cell coordinates are 32-bit signed integers, and the plane closes on itself, a
// torus of 2^32 cells each way: the east neighbour of column 2147483647 is column -2147483648,
// and the same for rows. No pattern of any viewer comes near that seam (a glider needs 2^33
// generations to reach it from the origin), so inside any rectangle a pattern looks as it would on
// the unbounded plane. The bounding box is taken in signed coordinates; a pattern that lies
// across the seam has a box as wide as the plane.
//
// Bounded grids: a rule with a grid (Rule::Bounds) keeps every cell outside the grid dead; cells
// loaded there are dropped, as Golly drops them. Before each step of a torus the cells of each
// edge are copied to the row or column beyond the opposite edge, and after each step whatever
// was born outside the grid is cleared again.
//
// Rules with B0: stepped as Golly steps them (B0Rules.h), which keeps the pattern finite. With S8
// the cells shown are the dead cells of a plane that is alive, at every generation, the loaded
// pattern included. Without S8 the even generations show the true live cells; an odd generation
// of the unbounded plane is alive everywhere but for finitely many cells, and shows those dead
// cells, as Golly does: the population, box and cells of an odd generation are those of its
// dead cells. A bounded grid is stepped the same way, so that its generations read as Golly's.
//
// Storage and speed: the live part of the plane is held in tiles of 64 x 64 cells (Tile.h) that
// are made where the pattern grows and dropped where it has died out. A tile is evolved only
// when it changed in the last step or a neighbour changed along the side or corner next to it;
// elsewhere the generation two steps back is already the next one, so still lifes and period-2
// oscillators, most of what a soup settles into, cost nothing once they are alone, and a
// universe with nothing else in it goes any number of generations ahead at once.
//
// Threads: the object has no locks. One thread at a time may call its non-const members; the
// const members may run on several threads at once while no non-const member runs. Different
// universes are independent, so a universe may be stepped on a worker thread while another thread
// works with another one. A step of a large pattern shares its tiles with the threads of the
// process's pool (Pool.h) that are free; a small pattern, or a step that finds none free, is
// stepped on the calling thread alone. The instruction set in use (Kernel.h) is the whole
// process's; it is meant to be set by benchmarks and tests before they step.

#include "life/Kernel.h"
#include "life/Rule.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace life {

struct Cell {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const Cell&) const = default;
};

// Whether the cell lies inside the grid; every cell does on the unbounded plane.
bool InsideGrid(const Grid& grid, const Cell& cell);

// Where Golly puts a pattern of width x height cells read from a file onto the grid: its top
// left cell. On a bounded side the pattern is centred on the origin (its first column at
// -floor(width / 2)), or starts at the grid's first column when it is wider than the grid, which
// then drops what lies beyond; an unbounded side starts at 0. A reader that places its pattern
// from (0, 0) shifts it by this before loading it, to run it as Golly does.
Cell GridPlacement(const Grid& grid, std::int64_t width, std::int64_t height);

// A rectangle of cells: columns Left to Left + Width - 1, rows Top to Top + Height - 1 (modulo
// 2^32). Width and Height are 0 for no cells.
struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;

    bool operator==(const Rect&) const = default;
};

// The cells of a rectangle as row bitmaps: bit i of Bits[r * WordsPerRow + i / 64] (bit i % 64 of
// that word) is the cell in column Area.Left + i of row Area.Top + r.
struct CellRows {
    Rect Area;
    std::size_t WordsPerRow = 0;
    std::vector<std::uint64_t> Bits;

    bool At(std::int64_t column, std::int64_t row) const
    {
        return (Bits[static_cast<std::size_t>(row) * WordsPerRow + static_cast<std::size_t>(column >> 6)] >>
                (column & 63)) & 1;
    }
};

// Raised by a step that would need more memory than the universe may use; the universe stays at
// the last generation it reached.
class PatternTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of a PatternTooLarge: the generation (its decimal digits) that needed more than the
// budget, for every engine alike.
std::string TooLargeMessage(std::string_view generation, std::size_t budget);
// An amount of memory as the messages give it: whole GiB, MiB or KiB, rounded down.
std::string BytesText(std::size_t bytes);

struct Tile;
class TileIndex;

class Universe {
public:
    static constexpr std::size_t DefaultMemoryBudget = std::size_t{1} << 30;

    Universe();
    ~Universe();
    Universe(const Universe&) = delete;
    Universe& operator=(const Universe&) = delete;

    // Replaces everything with the live cells (in any order, repeats allowed) at generation 0.
    // Throws PatternTooLarge, leaving the universe as it was, when they need more than the
    // memory budget.
    void Load(std::span<const Cell> cells);
    void Clear();

    const Rule& CurrentRule() const { return rule_; }
    void SetRule(const Rule& rule);

    // Advances by `count` generations. Throws PatternTooLarge when the pattern outgrows the
    // memory budget; the universe then holds the last generation that fitted. Once a pattern has
    // settled into still lifes and period-2 oscillators, or died, any count takes no time.
    void Step(std::uint64_t count = 1);

    std::uint64_t Generation() const { return generation_; }
    std::uint64_t Population() const;
    bool Empty() const;
    // The smallest rectangle holding every live cell; Width 0 when there is none.
    Rect BoundingBox() const;
    // The live cells of the rectangle, fast enough to paint an 800 x 800 board every frame (some
    // 25 microseconds); `rows` keeps its buffer from one call to the next. The bitmap takes
    // Width x Height bits, so the rectangle is one that is meant to be painted.
    void ReadRect(const Rect& area, CellRows& rows) const;
    // Every live cell, row by row from the top, each row from the west.
    std::vector<Cell> LiveCells() const;
    // The plane seen in blocks of 2^shift x 2^shift cells (shift 1 to 24): bit i of row r of
    // `rows` is set when any cell of block (area.Left + i, area.Top + r) lives, the block
    // (bx, by) holding the cells of columns bx * 2^shift to (bx + 1) * 2^shift - 1 and the same
    // for rows. The cost is that of the live tiles, not of the area, so that a pattern of many
    // millions of cells is seen whole at once.
    void ReadBlocks(const Rect& area, int shift, CellRows& rows) const;
    // A hash of the current generation's live cells: equal for equal sets of live cells however
    // they were reached, and it changes with any cell. Costs a pass over the live tiles.
    std::uint64_t Hash() const;

    // A copy of the current generation to come back to, with its generation number.
    class Snapshot;
    Snapshot Save() const;
    // Back to a saved generation; the rule stays the current one.
    void Restore(const Snapshot& snapshot);

    // The memory the tiles may take; a step that would need more throws PatternTooLarge.
    void SetMemoryBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t MemoryBudget() const { return budget_; }
    std::size_t MemoryUsed() const;

    // The most threads a large step may use, the calling one included; 1 keeps every step on
    // the calling thread. The default is the number of cores, at most 8.
    void SetThreadCount(unsigned count);
    unsigned ThreadCount() const { return threadCount_; }

private:
    void MakeBothGenerationsCurrent();
    bool Prunable(const Tile* tile) const;
    void Survey();
    void StepOnce();
    void Prune();
    void EvolveTiles(std::size_t first, std::size_t last);
    // Bounded grids (UniverseGrid.cpp).
    void WrapEdges();
    void ClearOutsideGrid();
    void MarkWritten(Tile* tile);
    // Throws PatternTooLarge for generation `generation` when `tiles` tiles would not fit.
    void CheckRoom(std::size_t tiles, std::uint64_t generation) const;
    [[noreturn]] void OutOfRoom(std::uint64_t generation) const;

    Rule rule_;
    // The rules of the even and of the odd generations' steps, as masks for the evolution.
    RuleMasks evenMasks_{ConwayRule};
    RuleMasks oddMasks_{ConwayRule};
    bool alternating_ = false;
    // Steps still to come that evolve every tile: after anything but a step, a rule that
    // alternates needs two before the generation two steps back again tells what a tile does.
    int evolveAll_ = 0;
    std::uint64_t generation_ = 0;
    int parity_ = 0;
    std::size_t budget_ = DefaultMemoryBudget;
    unsigned threadCount_ = 1;
    std::unique_ptr<TileIndex> tiles_;
    std::vector<Tile*> due_;     // the tiles evolved in the step under way
    std::vector<Tile*> dead_;    // the tiles a step drops
    std::vector<std::pair<std::uint32_t, std::uint32_t>> wanted_;   // the tiles a step adds
};

class Universe::Snapshot {
public:
    Snapshot() = default;
    std::uint64_t Generation() const { return generation_; }

private:
    friend class Universe;
    struct Block {
        std::uint32_t X, Y;
        std::uint64_t Rows[TileSize];
    };
    std::uint64_t generation_ = 0;
    std::vector<Block> blocks_;
};

}  // namespace life
