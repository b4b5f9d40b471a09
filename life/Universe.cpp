// The universe's state and how it changes: loading and snapshots, the rule, and the steps with
// their growth under the memory budget, the evolution of the tiles that are due, and pruning.

#include "life/Universe.h"

#include "life/B0Rules.h"
#include "life/TileIndex.h"
#include "life/Workers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <utility>

namespace life {

namespace {

// Below this many tiles to evolve (16 million cells, some 400 microseconds on one thread) a step
// stays on the calling thread: waking sleeping helpers costs tens of microseconds each, and a
// board of fewer tiles keeps to one core. A 1024 x 1024 soup, some 320 tiles evolved in 30
// microseconds, is twice as slow shared among 8 threads.
constexpr std::size_t ParallelTiles = 4096;
// Tiles handed to a thread at a time.
constexpr std::size_t TilesPerChunk = 32;

// What a tile's rows hold, worked out from the rows themselves (after a load or a restore).
TileSummary Summarise(const std::uint64_t* rows)
{
    std::uint64_t any = 0;
    for (int y = 0; y < TileSize; ++y)
        any |= rows[y];
    TileSummary summary;
    summary.Live = any != 0;
    summary.Edges = SideBits(rows[0], rows[TileSize - 1], any);
    return summary;
}

[[noreturn]] void TooLarge(std::uint64_t generation, std::size_t budget)
{
    throw PatternTooLarge(TooLargeMessage(std::to_string(generation), budget));
}

void CheckBudget(std::size_t tiles, std::size_t budget, std::uint64_t generation)
{
    if (tiles > budget / TileIndex::BytesPerTile)
        TooLarge(generation, budget);
}

}  // namespace

std::string BytesText(std::size_t bytes)
{
    if (bytes >= std::size_t{1} << 30)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= std::size_t{1} << 20)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes >> 10) + " KiB";
}

std::string TooLargeMessage(std::string_view generation, std::size_t budget)
{
    return "The pattern has grown too large: generation " + std::string(generation) + " needs more than the " +
           BytesText(budget) + " of memory it may use.";
}

Universe::Universe()
    : tiles_(std::make_unique<TileIndex>())
{
    // Asking for the number of cores reads a system file, too slow for every new universe.
    static const unsigned cores = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    SetThreadCount(cores);
}

Universe::~Universe() = default;

void Universe::SetThreadCount(unsigned count)
{
    threadCount_ = std::max(1u, count);
}

void Universe::Clear()
{
    TileIndex empty;
    tiles_->Swap(empty);
    generation_ = 0;
}

void Universe::Load(std::span<const Cell> cells)
{
    TileIndex loaded;
    const Grid& grid = rule_.Bounds;
    try {
        Tile* last = nullptr;
        for (const Cell& cell : cells) {
            if (!InsideGrid(grid, cell))
                continue;
            const auto column = static_cast<std::uint32_t>(cell.X);
            const auto row = static_cast<std::uint32_t>(cell.Y);
            const std::uint32_t x = column >> TileShift;
            const std::uint32_t y = row >> TileShift;
            // Cells of a pattern mostly come in rows, so the last tile is usually the next one.
            Tile* tile = last && last->X == x && last->Y == y ? last : loaded.Find(x, y);
            if (!tile) {
                CheckBudget(loaded.Count() + 1, budget_, 0);
                tile = loaded.Add(x, y);
            }
            tile->Rows[0][row & (TileSize - 1)] |= std::uint64_t{1} << (column & (TileSize - 1));
            last = tile;
        }
    } catch (const std::bad_alloc&) {
        TooLarge(0, budget_);
    }
    for (Tile* tile : loaded.All())
        tile->Summary[0] = Summarise(tile->Rows[0]);
    tiles_->Swap(loaded);
    parity_ = 0;
    generation_ = 0;
    MakeBothGenerationsCurrent();
}

void Universe::SetRule(const Rule& rule)
{
    rule_ = rule;
    const SteppedRules stepped = RulesToStep(rule);
    evenMasks_ = RuleMasks(stepped.Even);
    oddMasks_ = RuleMasks(stepped.Odd);
    alternating_ = !(stepped.Even == stepped.Odd);
    ClearOutsideGrid();
    MakeBothGenerationsCurrent();
}

// After anything but a step, the generation before the current one is unknown. Copying the
// current one over it, and marking every tile changed, lets the next step evolve every tile and
// compare the result with the current generation; from then on "unchanged" again means that the
// generation two steps back is the next one.
void Universe::MakeBothGenerationsCurrent()
{
    const int other = 1 - parity_;
    for (Tile* tile : tiles_->All()) {
        std::memcpy(tile->Rows[other], tile->Rows[parity_], sizeof tile->Rows[other]);
        tile->Forget(other);
        tile->Summary[parity_].Changed = true;
        tile->Summary[parity_].ChangedEdges = 0xFF;
        tile->Summary[other] = tile->Summary[parity_];
    }
    evolveAll_ = alternating_ ? 2 : 0;
}

// Whether the tile, dead for three generations, is one that no neighbour would evolve differently
// without and that no live edge cell next door may need, so that it can be dropped.
bool Universe::Prunable(const Tile* tile) const
{
    const TileSummary& now = tile->Summary[parity_];
    if (now.Live || now.Changed || tile->Summary[1 - parity_].Live)
        return false;
    for (int d = 0; d < DirectionCount; ++d)
        if ((tile->Neighbours[d]->Summary[parity_].Edges >> Opposite(d)) & 1)
            return false;
    return true;
}

// Before a step, in one pass over the tiles: drops the tiles that have died out, notes a tile for
// every place next to a live edge cell where a cell may be born, and lists the tiles to evolve.
// A tile is evolved when it changed in the last step or its neighbours changed next to it.
// Otherwise it and the ring of cells around it are as they were two generations back, so the
// next generation is the one two back, which its other half still holds: skipping it is the
// whole step.
//
// Growth is the only point where the universe grows, and it happens before anything is written,
// so a step that would outgrow the budget throws with the generation untouched. A dropped tile
// has no live cell next to it, so no tile wants it back; a new one is dead in both generations,
// as that part of the plane was, so its neighbours see no change in it; marked changed, it
// evolves itself, and that is where its births come from.
void Universe::Survey()
{
    const int next = 1 - parity_;
    due_.clear();
    dead_.clear();
    wanted_.clear();
    for (Tile* tile : tiles_->All()) {
        if (Prunable(tile)) {
            dead_.push_back(tile);
            continue;
        }
        const unsigned open = tile->Summary[parity_].Edges & tile->Missing;
        if (open) [[unlikely]] {
            for (int d = 0; d < DirectionCount; ++d) {
                if (open >> d & 1) {
                    std::uint32_t x = tile->X, y = tile->Y;
                    TileIndex::Step(d, x, y);
                    wanted_.emplace_back(x, y);
                }
            }
        }
        bool changed = evolveAll_ > 0 || tile->Summary[parity_].Changed;
        for (int d = 0; d < DirectionCount && !changed; ++d)
            changed = (tile->Neighbours[d]->Summary[parity_].ChangedEdges >> Opposite(d)) & 1;
        if (changed) {
            due_.push_back(tile);
        } else {
            tile->Summary[next].Changed = false;
            tile->Summary[next].ChangedEdges = 0;
        }
    }
    for (Tile* tile : dead_)
        tiles_->Remove(tile);
    if (wanted_.empty())
        return;
    try {
        std::sort(wanted_.begin(), wanted_.end());
        wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
        CheckBudget(tiles_->Count() + wanted_.size(), budget_, generation_ + 1);
        due_.reserve(due_.size() + wanted_.size());
        for (const auto& [x, y] : wanted_) {
            Tile* tile = tiles_->Add(x, y);
            tile->Summary[parity_].Changed = true;
            due_.push_back(tile);
        }
    } catch (const std::bad_alloc&) {
        TooLarge(generation_ + 1, budget_);
    }
}

void Universe::EvolveTiles(std::size_t first, std::size_t last)
{
    const RuleMasks& masks = generation_ & 1 ? oddMasks_ : evenMasks_;
    const EvolveFunction evolve = SelectEvolve(masks);
    const int next = 1 - parity_;
    for (std::size_t i = first; i < last; ++i) {
        Tile* tile = due_[i];
        TileInput input;
        input.In[0] = tile->Rows[parity_];
        for (int d = 0; d < DirectionCount; ++d)
            input.In[1 + d] = tile->Neighbours[d]->Rows[parity_];
        tile->Summary[next] = evolve(input, masks, tile->Rows[next]);
        tile->Forget(next);
    }
}

void Universe::StepOnce()
{
    WrapEdges();
    Survey();
    const auto evolve = [this](std::size_t first, std::size_t last) { EvolveTiles(first, last); };
    if (threadCount_ <= 1 || due_.size() < ParallelTiles || !RunOnSharedWorkers(threadCount_, due_.size(), TilesPerChunk, evolve))
        EvolveTiles(0, due_.size());
    parity_ = 1 - parity_;
    ++generation_;
    evolveAll_ = std::max(evolveAll_ - 1, 0);
    ClearOutsideGrid();
}

// After the last step of a run: the tiles that have died out dropped, as the next step's survey
// would drop them, so that a finished run holds no more than its pattern needs.
void Universe::Prune()
{
    dead_.clear();
    for (Tile* tile : tiles_->All())
        if (Prunable(tile))
            dead_.push_back(tile);
    for (Tile* tile : dead_)
        tiles_->Remove(tile);
}

void Universe::Step(std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        StepOnce();
        // A step that evolved no tile leaves no tile changed, so every later step evolves none
        // either: from here the generations alternate between the two halves of the tiles, and
        // any number of them is a matter of parity. An empty universe is settled at once.
        if (due_.empty()) {
            const std::uint64_t rest = count - i - 1;
            generation_ += rest;
            parity_ ^= static_cast<int>(rest & 1);
            break;
        }
    }
    Prune();
}

Universe::Snapshot Universe::Save() const
{
    Snapshot snapshot;
    snapshot.generation_ = generation_;
    for (const Tile* tile : tiles_->All()) {
        if (!tile->Summary[parity_].Live)
            continue;
        Snapshot::Block& block = snapshot.blocks_.emplace_back();
        block.X = tile->X;
        block.Y = tile->Y;
        std::memcpy(block.Rows, tile->Rows[parity_], sizeof block.Rows);
    }
    return snapshot;
}

void Universe::CheckRoom(std::size_t tiles, std::uint64_t generation) const
{
    CheckBudget(tiles, budget_, generation);
}

void Universe::OutOfRoom(std::uint64_t generation) const
{
    TooLarge(generation, budget_);
}

void Universe::MarkWritten(Tile* tile)
{
    TileSummary& summary = tile->Summary[parity_];
    summary = Summarise(tile->Rows[parity_]);
    tile->Forget(parity_);
    summary.Changed = true;
    summary.ChangedEdges = 0xFF;
}

void Universe::Restore(const Snapshot& snapshot)
{
    TileIndex restored;
    try {
        CheckBudget(snapshot.blocks_.size(), budget_, snapshot.generation_);
        for (const Snapshot::Block& block : snapshot.blocks_) {
            Tile* tile = restored.Add(block.X, block.Y);
            std::memcpy(tile->Rows[0], block.Rows, sizeof block.Rows);
            tile->Summary[0] = Summarise(tile->Rows[0]);
        }
    } catch (const std::bad_alloc&) {
        TooLarge(snapshot.generation_, budget_);
    }
    tiles_->Swap(restored);
    parity_ = 0;
    generation_ = snapshot.generation_;
    ClearOutsideGrid();
    MakeBothGenerationsCurrent();
}

std::size_t Universe::MemoryUsed() const
{
    return tiles_->Bytes();
}

}  // namespace life
