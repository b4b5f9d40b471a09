#include "life/RleWriter.h"

#include "life/StateUniverse.h"
#include "life/Universe.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace life {

namespace {

constexpr std::size_t LineLength = 70;

// Collects the runs into lines, never splitting a count from its letter.
class RunLines {
public:
    explicit RunLines(std::string& text) : text_(text) {}

    void Add(std::int64_t count, std::string_view tag)
    {
        if (count <= 0)
            return;
        std::string item = count > 1 ? std::to_string(count) : std::string();
        item += tag;
        if (line_.size() + item.size() > LineLength) {
            text_ += line_;
            text_ += '\n';
            line_.clear();
        }
        line_ += item;
    }

    void Finish()
    {
        Add(1, "!");
        text_ += line_;
        text_ += '\n';
    }

private:
    std::string& text_;
    std::string line_;
};

// A state's letters in a multi-state RLE.
std::string StateTag(int state)
{
    if (state == 0)
        return ".";
    if (state <= 24)
        return std::string(1, static_cast<char>('A' + state - 1));
    return {static_cast<char>('p' + (state - 25) / 24), static_cast<char>('A' + (state - 25) % 24)};
}

int StateOf(const Cell&)
{
    return 1;
}

int StateOf(const StateCell& cell)
{
    return cell.State;
}

// The header and the cells (row by row from the top, each row from the west) in runs: `gap` for
// the dead cells before a cell, tag(state) for a run of cells of one state.
template <class CellType, class Tag>
std::string WriteCells(const Rect& box, const std::string& rule, const std::vector<CellType>& cells, std::string_view gap,
                       Tag&& tag)
{
    std::string text = "x = " + std::to_string(box.Width) + ", y = " + std::to_string(box.Height) + ", rule = " + rule + "\n";
    RunLines lines(text);
    // Positions relative to the box.
    std::int64_t row = 0;
    std::int64_t column = 0;   // the next cell of the current row not yet written
    for (std::size_t i = 0; i < cells.size();) {
        const std::int64_t y = std::int64_t{cells[i].Y} - box.Top;
        const std::int64_t x = std::int64_t{cells[i].X} - box.Left;
        if (y != row) {
            lines.Add(y - row, "$");
            row = y;
            column = 0;
        }
        lines.Add(x - column, gap);
        std::size_t end = i + 1;
        while (end < cells.size() && cells[end].Y == cells[i].Y && StateOf(cells[end]) == StateOf(cells[i]) &&
               std::int64_t{cells[end].X} - box.Left == x + static_cast<std::int64_t>(end - i))
            ++end;
        lines.Add(static_cast<std::int64_t>(end - i), tag(StateOf(cells[i])));
        column = x + static_cast<std::int64_t>(end - i);
        i = end;
    }
    lines.Finish();
    return text;
}

}  // namespace

std::string WriteRle(const Universe& universe)
{
    return WriteCells(universe.BoundingBox(), RuleText(universe.CurrentRule()), universe.LiveCells(), "b",
                      [](int) { return std::string("o"); });
}

std::string WriteStateRle(const StateUniverse& universe)
{
    return WriteCells(universe.BoundingBox(), StateRuleText(universe.CurrentRule()), universe.LiveCells(), ".", StateTag);
}

}  // namespace life
