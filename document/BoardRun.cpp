#include "document/BoardRun.h"

#include "document/BoardCamera.h"
#include "life/RleWriter.h"

#include <algorithm>
#include <vector>

namespace {

std::atomic<std::size_t> UniverseMemoryInUse{0};

} // namespace

TBoardRun::TBoardRun(std::span<const life::Cell> start, const TBoardRule& rule) : FRule(rule)
{
    if (rule.Rule)
        FUniverse.SetRule(*rule.Rule);
    FUniverse.SetMemoryBudget(kUniverseBudget - std::min(kUniverseBudget, UniverseMemoryInUse.load()));
    std::vector<life::Cell> placed;
    if (rule.Rule && rule.Rule->Bounds.Shape != life::Topology::Unbounded && !start.empty()) {
        // The pattern's box goes where Golly puts a pattern of its size on the grid.
        std::int32_t left = start.front().X, top = start.front().Y, right = left, bottom = top;
        for (const life::Cell& cell : start) {
            left = std::min(left, cell.X);
            right = std::max(right, cell.X);
            top = std::min(top, cell.Y);
            bottom = std::max(bottom, cell.Y);
        }
        const life::Cell at = life::GridPlacement(rule.Rule->Bounds, std::int64_t{right} - left + 1, std::int64_t{bottom} - top + 1);
        FShiftX = at.X - left;
        FShiftY = at.Y - top;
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

// The universe may grow into what the other runs leave of the budget they share.
void TBoardRun::LimitMemory()
{
    FUniverse.SetMemoryBudget(FMemoryCounted + kUniverseBudget - std::min(kUniverseBudget, UniverseMemoryInUse.load()));
}

void TBoardRun::CountMemory()
{
    const std::size_t used = FUniverse.MemoryUsed();
    UniverseMemoryInUse += used;
    UniverseMemoryInUse -= FMemoryCounted;
    FMemoryCounted = used;
}

void TBoardRun::Step(std::uint64_t generations)
{
    LimitMemory();
    try {
        FUniverse.Step(generations);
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
            FUniverse.Step(count);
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

// Whether the current generation is one seen within the last steps; if so, its period is known.
bool TBoardRun::Repeats()
{
    const std::uint64_t hash = FUniverse.Hash();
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
        FSeen[FSeenCount++] = {Generation(), FUniverse.Hash()};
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
    FUniverse.Restore(FStart);
    FCounted = 0;
    Watch(false);
    CountMemory();
}

life::Rect TBoardRun::OnPlane(const life::Rect& area) const
{
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(area.Left) + static_cast<std::uint32_t>(FShiftX)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(area.Top) + static_cast<std::uint32_t>(FShiftY)),
            area.Width, area.Height};
}

void TBoardRun::ReadPlane(const life::Rect& area, life::CellRows& rows) const
{
    FUniverse.ReadRect(OnPlane(area), rows);
    rows.Area = area;
}

life::Rect TBoardRun::BoundingBox() const
{
    life::Rect box = FUniverse.BoundingBox();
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

void TBoardRun::ReadView(const TBoardCamera& camera, life::CellRows& rows) const
{
    if (camera.CellsShift() == 0) {
        ReadPlane(camera.Cells(), rows);
    } else {
        const life::Rect area{static_cast<std::int32_t>(camera.OriginX()), static_cast<std::int32_t>(camera.OriginY()),
                              camera.Width(), camera.Height()};
        FUniverse.ReadBlocks(OnPlane(area), camera.CellsShift(), rows);
        rows.Area = area;
    }
}

std::string TBoardRun::Rle() const
{
    std::string text = life::WriteRle(FUniverse);
    if (!FRule.Rule) {
        const std::size_t at = text.find(", rule = ");
        const std::size_t end = text.find('\n');
        if (at != std::string::npos && end != std::string::npos && at < end)
            text.replace(at + 9, end - at - 9, FRule.Text);
    }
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
    std::uint64_t count = 0;
    ForEachBand(area, [&count](const life::CellRows& rows) {
        for (const std::uint64_t bits : rows.Bits)
            count += static_cast<std::uint64_t>(__builtin_popcountll(bits));
    });
    return count;
}

void TBoardRun::ForEachCell(const life::Rect& area, const std::function<void(std::int32_t, std::int32_t)>& visit) const
{
    ForEachBand(area, [&visit](const life::CellRows& rows) {
        for (std::int64_t row = 0; row < rows.Area.Height; ++row)
            for (std::size_t word = 0; word < rows.WordsPerRow; ++word)
                for (std::uint64_t bits = rows.Bits[static_cast<std::size_t>(row) * rows.WordsPerRow + word]; bits;
                     bits &= bits - 1)
                    visit(static_cast<std::int32_t>(rows.Area.Left + static_cast<std::int64_t>(word) * 64 + __builtin_ctzll(bits)),
                          static_cast<std::int32_t>(rows.Area.Top + row));
    });
}
