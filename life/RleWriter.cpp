#include "life/RleWriter.h"

#include "life/Universe.h"

#include <cstdint>
#include <vector>

namespace life {

namespace {

constexpr std::size_t LineLength = 70;

// Collects the runs into lines, never splitting a count from its letter.
class RunLines {
public:
    explicit RunLines(std::string& text) : text_(text) {}

    void Add(std::int64_t count, char tag)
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
        Add(1, '!');
        text_ += line_;
        text_ += '\n';
    }

private:
    std::string& text_;
    std::string line_;
};

}  // namespace

std::string WriteRle(const Universe& universe)
{
    const Rect box = universe.BoundingBox();
    std::string text = "x = " + std::to_string(box.Width) + ", y = " + std::to_string(box.Height) +
                       ", rule = " + RuleText(universe.CurrentRule()) + "\n";
    RunLines lines(text);
    const std::vector<Cell> cells = universe.LiveCells();
    // Cells come row by row from the top, each row from the west; positions relative to the box.
    std::int64_t row = 0;
    std::int64_t column = 0;   // the next cell of the current row not yet written
    for (std::size_t i = 0; i < cells.size();) {
        const std::int64_t y = std::int64_t{cells[i].Y} - box.Top;
        const std::int64_t x = std::int64_t{cells[i].X} - box.Left;
        if (y != row) {
            lines.Add(y - row, '$');
            row = y;
            column = 0;
        }
        lines.Add(x - column, 'b');
        std::size_t end = i + 1;
        while (end < cells.size() && cells[end].Y == cells[i].Y &&
               std::int64_t{cells[end].X} - box.Left == x + static_cast<std::int64_t>(end - i))
            ++end;
        lines.Add(static_cast<std::int64_t>(end - i), 'o');
        column = x + static_cast<std::int64_t>(end - i);
        i = end;
    }
    lines.Finish();
    return text;
}

}  // namespace life
