#include "document/Pattern.h"

#include "platform/FileSystem.h"
#include "platform/TextFile.h"

std::vector<life::Cell> TPattern::CellsWithin(int columns, int rows) const
{
    std::vector<life::Cell> cells;
    Live.ForEachCellIn({0, 0, columns, rows}, [&](const life::Cell& cell) { cells.push_back(cell); });
    return cells;
}

int TPattern::HighestState() const
{
    int highest = Live.Empty() ? 0 : 1;
    for (const life::StateCell& cell : States)
        highest = std::max<int>(highest, cell.State);
    return highest;
}

std::optional<TCellRun> RunOnBoards(std::int64_t y, std::int64_t x, std::int64_t length)
{
    const std::int64_t first = std::max<std::int64_t>(x, 0);
    const std::int64_t last = std::min(x + length - 1, kLastBoardCell);
    if (y < 0 || y > kLastBoardCell || first > last)
        return std::nullopt;
    return TCellRun{static_cast<std::int32_t>(y), static_cast<std::int32_t>(first), static_cast<std::uint32_t>(last - first + 1)};
}

void TPatternBuilder::Add(std::int64_t y, std::int64_t x, std::int64_t length)
{
    if (const std::optional<TCellRun> run = RunOnBoards(y, x, length))
        FCells.Add(*run);
}

void TPatternBuilder::AddStates(std::int64_t x, std::int64_t y, std::int64_t count, std::uint8_t state)
{
    const std::optional<TCellRun> run = RunOnBoards(y, x, count);
    if (!run)
        return;
    if ((FStates.size() + run->Length) * sizeof(life::StateCell) > FMemoryLimit)
        throw TPatternTooLarge("The pattern is too large to hold: its cells need more than "
                               + std::to_string(FMemoryLimit >> 20) + " MiB.");
    for (std::uint32_t i = 0; i < run->Length; ++i)
        FStates.push_back({static_cast<std::int32_t>(std::int64_t{run->X} + i), run->Y, state});
}

TPattern TPatternBuilder::Finish(TFigures figures, std::optional<std::string> ruleText)
{
    TPattern pattern;
    pattern.Figures = figures;
    pattern.Live = FCells.Finish();
    FStates.shrink_to_fit();
    pattern.States = std::move(FStates);
    pattern.RuleText = std::move(ruleText);
    return pattern;
}

std::optional<TPattern> ReadPatternFile(const std::string& fileName, TDecode decode, std::size_t memoryLimit)
{
    if (!FileExists(fileName))
        return std::nullopt;
    TTextReader file(fileName);
    TPattern pattern = decode(file, memoryLimit);
    file.Close();
    return pattern;
}
