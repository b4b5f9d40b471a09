#include "document/BoardRun.h"

#include "life/RleWriter.h"

#include <algorithm>

namespace {

std::atomic<std::size_t> UniverseMemoryInUse{0};

} // namespace

TBoardRun::TBoardRun(std::span<const life::Cell> start, const TBoardRule& rule) : FRule(rule)
{
    if (rule.Rule)
        FUniverse.SetRule(*rule.Rule);
    FUniverse.SetMemoryBudget(kUniverseBudget - std::min(kUniverseBudget, UniverseMemoryInUse.load()));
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

void TBoardRun::StepUntil(std::uint64_t generations, std::chrono::steady_clock::time_point deadline,
                          const std::atomic<bool>& cancel)
{
    LimitMemory();
    try {
        for (std::uint64_t done = 0; !cancel && done < generations; ++done) {
            FUniverse.Step(1);
            if (deadline != std::chrono::steady_clock::time_point::max() && std::chrono::steady_clock::now() >= deadline)
                break;
        }
    } catch (...) {
        CountMemory();
        throw;
    }
    CountMemory();
}

void TBoardRun::Reset()
{
    FUniverse.Restore(FStart);
    CountMemory();
}

life::CellRows TBoardRun::Cells(const life::Rect& area) const
{
    life::CellRows rows;
    FUniverse.ReadRect(area, rows);
    return rows;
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
