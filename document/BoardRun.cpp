#include "document/BoardRun.h"

#include "document/BoardCamera.h"
#include "life/Macrocell.h"
#include "life/RleWriter.h"
#include "life/StateArea.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

std::atomic<std::size_t> UniverseMemoryInUse{0};

// The shift that moves a pattern whose cells span `extent` to the place `at` of its top left cell.
struct TShift {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

TShift ShiftTo(const life::CellExtent& extent, std::int32_t x, std::int32_t y)
{
    return {static_cast<std::int32_t>(x - extent.Left), static_cast<std::int32_t>(y - extent.Top)};
}

life::CellExtent ExtentOfCells(std::span<const life::Cell> cells)
{
    life::CellExtent extent;
    for (const life::Cell& cell : cells) {
        extent.Left = std::min<std::int64_t>(extent.Left, cell.X);
        extent.Right = std::max<std::int64_t>(extent.Right, cell.X);
        extent.Top = std::min<std::int64_t>(extent.Top, cell.Y);
        extent.Bottom = std::max<std::int64_t>(extent.Bottom, cell.Y);
    }
    return extent;
}

std::uint64_t Mixed(std::uint64_t hash, std::uint64_t value)
{
    hash = (hash ^ value) * 0x100000001b3ULL;
    return hash ^ (hash >> 29);
}

// The rule text of a header line ("x = ..., rule = B3/S23" or "#R B3/S23") replaced by `rule`.
void ReplaceRule(std::string& text, std::string_view marker, const std::string& rule)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return;
    const std::size_t from = at + marker.size();
    const std::size_t end = text.find('\n', from);
    if (end != std::string::npos)
        text.replace(from, end - from, rule);
}

} // namespace

const char* BoardEngineName(TBoardEngine engine)
{
    switch (engine) {
    case TBoardEngine::Tiles: return "tiles";
    case TBoardEngine::Quadtree: return "quadtree";
    case TBoardEngine::States: return "states";
    }
    return "tiles";
}

TBoardRun::TBoardRun(std::span<const life::Cell> start, const TBoardRule& rule) : TBoardRun(start, {}, rule) {}

TBoardRun::TBoardRun(std::span<const life::Cell> start, std::span<const life::StateCell> states, const TBoardRule& rule)
    : FRule(rule)
{
    SetBudget(kUniverseBudget - std::min(kUniverseBudget, UniverseMemoryInUse.load()));
    if (rule.States) {
        std::vector<life::StateCell> cells;
        cells.reserve(start.size() + states.size());
        for (const life::Cell& cell : start)
            cells.push_back({cell.X, cell.Y, 1});
        cells.insert(cells.end(), states.begin(), states.end());
        const life::BoundedGrid& grid = life::GridOf(*rule.States);
        if (grid.Bounded() && !cells.empty()) {
            // The pattern's box goes where Golly puts a pattern of its size on the grid.
            const life::CellExtent extent = life::ExtentOf(cells);
            const life::GridPlace at = life::PatternPlace(grid, extent.Right - extent.Left + 1, extent.Bottom - extent.Top + 1);
            const TShift shift = ShiftTo(extent, at.X, at.Y);
            FShiftX = shift.X;
            FShiftY = shift.Y;
            for (life::StateCell& cell : cells) {
                cell.X += FShiftX;
                cell.Y += FShiftY;
            }
        }
        FStates = std::make_unique<life::StateUniverse>();
        FStates->SetMemoryBudget(FUniverse.MemoryBudget());
        FStates->SetRule(*rule.States);
        FStates->Load(cells);
        FStatesStart = FStates->Save();
        CountMemory();
        return;
    }
    if (rule.Rule)
        FUniverse.SetRule(*rule.Rule);
    std::vector<life::Cell> placed;
    if (rule.Rule && rule.Rule->Bounds.Shape != life::Topology::Unbounded && !start.empty()) {
        const life::CellExtent extent = ExtentOfCells(start);
        const life::Cell at = life::GridPlacement(rule.Rule->Bounds, extent.Right - extent.Left + 1, extent.Bottom - extent.Top + 1);
        const TShift shift = ShiftTo(extent, at.X, at.Y);
        FShiftX = shift.X;
        FShiftY = shift.Y;
        placed.reserve(start.size());
        for (const life::Cell& cell : start)
            placed.push_back({cell.X + FShiftX, cell.Y + FShiftY});
        start = placed;
    }
    FUniverse.Load(start);
    FStart = FUniverse.Save();
    CountMemory();
}

TBoardRun::~TBoardRun()
{
    UniverseMemoryInUse -= FMemoryCounted;
}

void TBoardRun::ForceEngine(std::optional<life::Engine> engine)
{
    FUniverse.ForceEngine(engine);
}

TBoardEngine TBoardRun::Engine() const
{
    if (FStates)
        return TBoardEngine::States;
    return FUniverse.ActiveEngine() == life::Engine::Quadtree ? TBoardEngine::Quadtree : TBoardEngine::Tiles;
}

std::optional<life::Engine> TBoardRun::EngineFor(std::uint64_t generations) const
{
    if (FStates)
        return std::nullopt;
    return FUniverse.EngineFor(generations);
}

bool TBoardRun::QuadtreeRuns() const
{
    return !FStates && FRule.Rule && life::QuadUniverse::Runs(*FRule.Rule);
}

std::size_t TBoardRun::MemoryUsed() const
{
    return FStates ? FStates->MemoryUsed() : FUniverse.MemoryUsed();
}

void TBoardRun::SetBudget(std::size_t bytes)
{
    FUniverse.SetMemoryBudget(bytes);
    if (FStates)
        FStates->SetMemoryBudget(bytes);
}

// The universe may grow into what the other runs leave of the budget they share.
void TBoardRun::LimitMemory()
{
    SetBudget(FMemoryCounted + kUniverseBudget - std::min(kUniverseBudget, UniverseMemoryInUse.load()));
}

void TBoardRun::CountMemory()
{
    const std::size_t used = MemoryUsed();
    UniverseMemoryInUse += used;
    UniverseMemoryInUse -= FMemoryCounted;
    FMemoryCounted = used;
}

void TBoardRun::StepEngine(std::uint64_t generations, std::uint64_t horizon)
{
    if (FStates)
        FStates->Step(generations);
    else
        FUniverse.Step(generations, horizon);
}

void TBoardRun::Step(std::uint64_t generations)
{
    Step(generations, generations);
}

void TBoardRun::Step(std::uint64_t generations, std::uint64_t horizon)
{
    LimitMemory();
    try {
        StepEngine(generations, horizon);
    } catch (...) {
        CountMemory();
        throw;
    }
    CountMemory();
}

std::uint64_t TBoardRun::StepUntil(std::uint64_t generations, std::chrono::steady_clock::time_point deadline,
                                   const std::atomic<bool>& cancel, std::uint64_t stride)
{
    LimitMemory();
    stride = std::max<std::uint64_t>(stride, 1);
    std::uint64_t done = 0;
    FPeriod = 0;
    try {
        while (!cancel && done < generations) {
            const std::uint64_t count = std::min(stride, generations - done);
            StepEngine(count, count);
            done += count;
            if (FWatching && Repeats())
                break;
            if (deadline != std::chrono::steady_clock::time_point::max() && std::chrono::steady_clock::now() >= deadline)
                break;
        }
    } catch (...) {
        CountMemory();
        throw;
    }
    CountMemory();
    return done;
}

std::uint64_t TBoardRun::StepInPieces(std::uint64_t generations, const std::atomic<bool>& cancel,
                                      std::atomic<std::uint64_t>& done)
{
    using Clock = std::chrono::steady_clock;
    std::uint64_t stepped = 0;
    std::uint64_t piece = 1;
    done = 0;
    while (!cancel && stepped < generations) {
        const std::uint64_t count = std::min(piece, generations - stepped);
        const Clock::time_point start = Clock::now();
        Step(count, generations - stepped);
        const Clock::duration took = Clock::now() - start;
        stepped += count;
        done = stepped;
        if (took < kPieceTime / 2 && piece <= std::numeric_limits<std::uint64_t>::max() / 2)
            piece *= 2;
        else if (took > kPieceTime * 2 && piece > 1)
            piece /= 2;
    }
    // What the watch saw no longer lies within its last steps.
    FSeenCount = 0;
    return stepped;
}

// A hash of the current generation's cells from the engine that holds them; the engines hash
// differently, so a pattern that moved between them is not seen again until it is seen twice on one.
std::uint64_t TBoardRun::Hash() const
{
    if (FStates) {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (const life::StateCell& cell : FStates->LiveCells())
            hash = Mixed(Mixed(hash, static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.X)) << 32 |
                                         static_cast<std::uint32_t>(cell.Y)),
                         cell.State);
        return hash;
    }
    return FUniverse.ActiveEngine() == life::Engine::Tiles ? FUniverse.Tiles().Hash() : FUniverse.Quadtree().Hash();
}

// Whether the current generation is one seen within the last steps; if so, its period is known.
bool TBoardRun::Repeats()
{
    const std::uint64_t hash = Hash();
    const std::uint64_t generation = Generation();
    for (std::size_t i = 0; i < std::min(FSeenCount, kWatchedSteps); ++i)
        if (FSeen[i].Hash == hash && FSeen[i].Generation < generation) {
            FPeriod = generation - FSeen[i].Generation;
            return true;
        }
    FSeen[FSeenCount++ % kWatchedSteps] = {generation, hash};
    return false;
}

void TBoardRun::Watch(bool on)
{
    FWatching = on;
    FSeenCount = 0;
    FPeriod = 0;
    if (on)
        FSeen[FSeenCount++] = {Generation(), Hash()};
}

// Counting changes the generations the watch saw, so it starts again.
void TBoardRun::CountBack(std::uint64_t generations)
{
    FCounted -= generations;
    FSeenCount = 0;
}

void TBoardRun::Leap(std::uint64_t generations, std::uint64_t period)
{
    const std::uint64_t left = period > 0 ? generations % period : generations;
    Step(left);
    FCounted += generations - left;
    FSeenCount = 0;
}

void TBoardRun::Reset()
{
    if (FStates)
        FStates->Restore(FStatesStart);
    else
        FUniverse.Restore(FStart);
    FCounted = 0;
    Watch(false);
    CountMemory();
}

// The engine's generation with what was counted without stepping, which may be a count back.
life::UInt128 TBoardRun::WideGeneration() const
{
    const life::UInt128 stepped = FStates ? life::UInt128{FStates->Generation()} : FUniverse.WideGeneration();
    return static_cast<life::UInt128>(static_cast<life::Int128>(stepped) + static_cast<std::int64_t>(FCounted));
}

life::UInt128 TBoardRun::WidePopulation() const
{
    if (FStates)
        return FStates->Population();
    if (FUniverse.ActiveEngine() == life::Engine::Quadtree)
        return FUniverse.Quadtree().WidePopulation();
    return FUniverse.Tiles().Population();
}

life::Rect TBoardRun::OnPlane(const life::Rect& area) const
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(area.Left) + static_cast<std::uint32_t>(FShiftX)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(area.Top) + static_cast<std::uint32_t>(FShiftY)),
            area.Width, area.Height};
}

void TBoardRun::ReadPlane(const life::Rect& area, life::CellRows& rows) const
{
    if (FStates) {
        life::StateRows states;
        FStates->ReadRect(OnPlane(area), states);
        rows.WordsPerRow = static_cast<std::size_t>((std::max<std::int64_t>(area.Width, 0) + 63) / 64);
        rows.Bits.assign(rows.WordsPerRow * static_cast<std::size_t>(std::max<std::int64_t>(area.Height, 0)), 0);
        for (std::int64_t row = 0; row < area.Height; ++row)
            for (std::int64_t column = 0; column < area.Width; ++column)
                if (states.At(column, row))
                    rows.Bits[static_cast<std::size_t>(row) * rows.WordsPerRow + static_cast<std::size_t>(column >> 6)] |=
                        std::uint64_t{1} << (column & 63);
    } else {
        FUniverse.ReadRect(OnPlane(area), rows);
    }
    rows.Area = area;
}

life::Rect TBoardRun::BoundingBox() const
{
    life::Rect box = FStates ? FStates->BoundingBox() : FUniverse.BoundingBox();
    box.Left = static_cast<std::int32_t>(static_cast<std::uint32_t>(box.Left) - static_cast<std::uint32_t>(FShiftX));
    box.Top = static_cast<std::int32_t>(static_cast<std::uint32_t>(box.Top) - static_cast<std::uint32_t>(FShiftY));
    return box;
}

life::CellRows TBoardRun::Cells(const life::Rect& area) const
{
    life::CellRows rows;
    ReadPlane(area, rows);
    return rows;
}

void TBoardRun::ReadStates(const life::Rect& area, life::StateRows& rows) const
{
    if (FStates) {
        FStates->ReadRect(OnPlane(area), rows);
        rows.Area = area;
        return;
    }
    const life::CellRows cells = Cells(area);
    rows.Area = area;
    rows.States.assign(static_cast<std::size_t>(std::max<std::int64_t>(area.Width, 0) * std::max<std::int64_t>(area.Height, 0)), 0);
    for (std::int64_t row = 0; row < area.Height; ++row)
        for (std::int64_t column = 0; column < area.Width; ++column)
            rows.States[static_cast<std::size_t>(row * area.Width + column)] = cells.At(column, row);
}

void TBoardRun::ReadView(const TBoardCamera& camera, life::CellRows& rows) const
{
    const int shift = camera.CellsShift();
    if (shift == 0) {
        ReadPlane(camera.Cells(), rows);
        return;
    }
    const life::Rect area{static_cast<std::int32_t>(camera.OriginX()), static_cast<std::int32_t>(camera.OriginY()),
                          camera.Width(), camera.Height()};
    if (!FStates) {
        if (FUniverse.ActiveEngine() == life::Engine::Tiles)
            FUniverse.Tiles().ReadBlocks(OnPlane(area), shift, rows);
        else
            FUniverse.Quadtree().ReadBlocks(area, shift, rows);
        rows.Area = area;
        return;
    }
    // The states' universe holds its cells densely, so the part of its box in view is read a row
    // at a time, each cell setting the bit of its block.
    rows.Area = area;
    rows.WordsPerRow = static_cast<std::size_t>((area.Width + 63) / 64);
    rows.Bits.assign(rows.WordsPerRow * static_cast<std::size_t>(area.Height), 0);
    const life::Rect box = BoundingBox();
    const std::int64_t left = std::max<std::int64_t>(box.Left, std::int64_t{area.Left} << shift);
    const std::int64_t top = std::max<std::int64_t>(box.Top, std::int64_t{area.Top} << shift);
    const std::int64_t right = std::min(box.Left + box.Width, (std::int64_t{area.Left} + area.Width) << shift);
    const std::int64_t bottom = std::min(box.Top + box.Height, (std::int64_t{area.Top} + area.Height) << shift);
    life::StateRows line;
    for (std::int64_t y = top; box.Width > 0 && left < right && y < bottom; ++y) {
        FStates->ReadRect(OnPlane({static_cast<std::int32_t>(left), static_cast<std::int32_t>(y), right - left, 1}), line);
        std::uint64_t* blocks = rows.Bits.data() + static_cast<std::size_t>((y >> shift) - area.Top) * rows.WordsPerRow;
        for (std::int64_t x = left; x < right; ++x)
            if (line.States[static_cast<std::size_t>(x - left)]) {
                const auto column = static_cast<std::size_t>((x >> shift) - area.Left);
                blocks[column / 64] |= std::uint64_t{1} << (column % 64);
            }
    }
}

std::string TBoardRun::Rle() const
{
    if (FStates)
        return life::WriteStateRle(*FStates);
    std::string text;
    if (FUniverse.ActiveEngine() == life::Engine::Tiles) {
        text = life::WriteRle(FUniverse.Tiles());
    } else {
        life::Universe copy;
        copy.SetRule(FUniverse.CurrentRule());
        copy.Load(FUniverse.Quadtree().LiveCells());
        text = life::WriteRle(copy);
    }
    if (!FRule.Rule)
        ReplaceRule(text, ", rule = ", FRule.Text);
    return text;
}

// Written from the quadtree, with the run's own generation; a rule the quadtree does not run is
// named in the file all the same.
std::optional<std::string> TBoardRun::Macrocell() const
{
    if (FStates)
        return std::nullopt;
    life::QuadUniverse copy;
    if (QuadtreeRuns())
        copy.SetRule(*FRule.Rule);
    life::QuadPattern pattern;
    if (FUniverse.ActiveEngine() == life::Engine::Quadtree) {
        pattern = FUniverse.Quadtree().Save();
    } else {
        copy.Load(FUniverse.Tiles().LiveCells());
        pattern = copy.Save();
    }
    pattern.Generation = WideGeneration();
    copy.Load(pattern);
    std::string text = life::WriteMacrocell(copy);
    if (!QuadtreeRuns())
        ReplaceRule(text, "#R ", FRule.CanonicalText());
    return text;
}

// The part of `area` that holds live cells, in bands of 64 rows: visit(rows) for each band.
template <class Visit>
void TBoardRun::ForEachBand(const life::Rect& area, Visit&& visit) const
{
    const life::Rect box = BoundingBox();
    const std::int64_t left = std::max<std::int64_t>(area.Left, box.Left);
    const std::int64_t top = std::max<std::int64_t>(area.Top, box.Top);
    const std::int64_t right = std::min(area.Left + area.Width, box.Left + box.Width);
    const std::int64_t bottom = std::min(area.Top + area.Height, box.Top + box.Height);
    if (box.Width <= 0 || left >= right || top >= bottom)
        return;
    life::CellRows rows;
    for (std::int64_t band = top; band < bottom; band += 64) {
        ReadPlane({static_cast<std::int32_t>(left), static_cast<std::int32_t>(band), right - left,
                   std::min<std::int64_t>(64, bottom - band)},
                  rows);
        visit(rows);
    }
}

std::uint64_t TBoardRun::CountCells(const life::Rect& area) const
{
    if (Engine() == TBoardEngine::Quadtree)
        return life::Saturated64(FUniverse.Quadtree().CountCells(area));
    // A few cells spread far apart (gliders that a long run sent off) are counted one by one:
    // their rows would be most of the plane's.
    const life::UInt128 areaWords = static_cast<life::UInt128>(area.Width) * static_cast<life::UInt128>(area.Height) / 64;
    if (Engine() == TBoardEngine::Tiles && FShiftX == 0 && FShiftY == 0 && areaWords > life::UInt128{64} * Population()) {
        std::uint64_t count = 0;
        for (const life::Cell& cell : FUniverse.Tiles().LiveCells())
            count += cell.X >= area.Left && std::int64_t{cell.X} - area.Left < area.Width && cell.Y >= area.Top
                     && std::int64_t{cell.Y} - area.Top < area.Height;
        return count;
    }
    std::uint64_t count = 0;
    ForEachBand(area, [&count](const life::CellRows& rows) {
        for (const std::uint64_t bits : rows.Bits)
            count += static_cast<std::uint64_t>(__builtin_popcountll(bits));
    });
    return count;
}

void TBoardRun::ForEachCell(const life::Rect& area, const std::function<void(std::int32_t, std::int32_t)>& visit) const
{
    if (Engine() == TBoardEngine::Quadtree) {
        for (const life::Cell& cell : FUniverse.Quadtree().LiveCells(area))
            visit(cell.X, cell.Y);
        return;
    }
    ForEachBand(area, [&visit](const life::CellRows& rows) {
        for (std::int64_t row = 0; row < rows.Area.Height; ++row)
            for (std::size_t word = 0; word < rows.WordsPerRow; ++word)
                for (std::uint64_t bits = rows.Bits[static_cast<std::size_t>(row) * rows.WordsPerRow + word]; bits;
                     bits &= bits - 1)
                    visit(static_cast<std::int32_t>(rows.Area.Left + static_cast<std::int64_t>(word) * 64 + __builtin_ctzll(bits)),
                          static_cast<std::int32_t>(rows.Area.Top + row));
    });
}
