// Islands by union-find over the cells in row order: each cell is joined to the cells of its own
// row up to two columns west and to those of the two rows above up to two columns either way,
// found by a pointer into each of those rows that moves east with the cell.

#include "life/Islands.h"

#include <algorithm>

namespace life {

namespace {

std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void Join(std::vector<std::uint32_t>& parent, std::uint32_t a, std::uint32_t b)
{
    a = Root(parent, a);
    b = Root(parent, b);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b);
}

}  // namespace

void FindIslands(std::span<const Cell> cells, Islands& islands)
{
    const auto count = static_cast<std::uint32_t>(cells.size());
    std::vector<std::uint32_t> parent(count);
    for (std::uint32_t i = 0; i < count; ++i)
        parent[i] = i;

    // The rows as ranges of cells: rowStart[k] .. rowStart[k + 1] - 1.
    std::vector<std::uint32_t> rowStart;
    for (std::uint32_t i = 0; i < count; ++i)
        if (i == 0 || cells[i].Y != cells[i - 1].Y)
            rowStart.push_back(i);
    rowStart.push_back(count);

    const std::size_t rows = rowStart.size() - 1;
    for (std::size_t row = 0; row < rows; ++row) {
        const std::int64_t y = cells[rowStart[row]].Y;
        for (std::size_t above = row >= 2 ? row - 2 : 0; above < row; ++above) {
            if (y - cells[rowStart[above]].Y > 2)
                continue;
            std::uint32_t from = rowStart[above];
            const std::uint32_t end = rowStart[above + 1];
            for (std::uint32_t i = rowStart[row]; i < rowStart[row + 1]; ++i) {
                const std::int64_t x = cells[i].X;
                while (from < end && cells[from].X < x - 2)
                    ++from;
                for (std::uint32_t j = from; j < end && cells[j].X <= x + 2; ++j)
                    Join(parent, i, j);
            }
        }
        for (std::uint32_t i = rowStart[row] + 1; i < rowStart[row + 1]; ++i)
            for (std::uint32_t j = i; j-- > rowStart[row] && std::int64_t{cells[i].X} - cells[j].X <= 2;)
                Join(parent, i, j);
    }

    // Each root is the island's first cell in row order, so numbering roots as they come numbers
    // the islands from the top.
    islands.List.clear();
    std::vector<std::uint32_t> label(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t root = Root(parent, i);
        if (root == i) {
            label[i] = static_cast<std::uint32_t>(islands.List.size());
            islands.List.push_back(Island{Rect{cells[i].X, cells[i].Y, 1, 1}, 0, 0});
        } else {
            label[i] = label[root];
        }
        Island& island = islands.List[label[i]];
        Rect& box = island.Box;
        const std::int64_t right = std::max<std::int64_t>(box.Left + box.Width - 1, cells[i].X);
        const std::int64_t left = std::min<std::int64_t>(box.Left, cells[i].X);
        box.Left = static_cast<std::int32_t>(left);
        box.Width = right - left + 1;
        box.Height = std::int64_t{cells[i].Y} - box.Top + 1;
        ++island.Count;
    }
    std::uint32_t first = 0;
    for (Island& island : islands.List) {
        island.First = first;
        first += island.Count;
    }
    islands.Order.resize(count);
    std::vector<std::uint32_t> next(islands.List.size());
    for (std::size_t k = 0; k < islands.List.size(); ++k)
        next[k] = islands.List[k].First;
    for (std::uint32_t i = 0; i < count; ++i)
        islands.Order[next[label[i]]++] = i;
}

}  // namespace life
