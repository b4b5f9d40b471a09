#include "life/AreaEngine.h"

#include "life/StateBudget.h"

namespace life {

AreaEngine::AreaEngine(Room across, Room down)
    : across_(across), down_(down)
{
}

void AreaEngine::LoadArea(const BoundedGrid& grid, std::span<const StateCell> cells, std::size_t budget)
{
    const CellExtent extent = ExtentOf(cells);
    AreaAxis columns = GridAxis(grid, true).value_or(AreaAxis{});
    AreaAxis rows = GridAxis(grid, false).value_or(AreaAxis{});
    if (!cells.empty()) {
        if (!columns.Fixed)
            columns = FittedAxis({}, extent.Left, extent.Right, across_.Reach, across_.Align).value_or(AreaAxis{});
        if (!rows.Fixed)
            rows = FittedAxis({}, extent.Top, extent.Bottom, down_.Reach, down_.Align).value_or(AreaAxis{});
        if (columns.Length == 0 || rows.Length == 0)
            TooLargeForPlane();
    }
    empty_ = true;
    Reshape(columns, rows, budget);
}

void AreaEngine::FitToPattern(std::size_t budget)
{
    AreaAxis columns = columns_;
    AreaAxis rows = rows_;
    if (!columns.Fixed) {
        const auto fitted =
            FittedAxis(columns, columns.First + left_, columns.First + right_, across_.Reach, across_.Align);
        if (!fitted)
            TooLargeForPlane();
        columns = *fitted;
    }
    if (!rows.Fixed) {
        const auto fitted = FittedAxis(rows, rows.First + top_, rows.First + bottom_, down_.Reach, down_.Align);
        if (!fitted)
            TooLargeForPlane();
        rows = *fitted;
    }
    if (!(columns == columns_) || !(rows == rows_))
        Reshape(columns, rows, budget);
}

Rect AreaEngine::BoundingBox() const
{
    if (empty_)
        return {};
    return {static_cast<std::int32_t>(columns_.First + left_), static_cast<std::int32_t>(rows_.First + top_),
            right_ - left_ + 1, bottom_ - top_ + 1};
}

std::optional<AreaEngine::BoxRow> AreaEngine::RowInBox(std::int64_t x, std::int64_t y, std::size_t count) const
{
    const std::int64_t row = y - rows_.First;
    if (empty_ || row < top_ || row > bottom_)
        return std::nullopt;
    const std::int64_t offset = x - columns_.First;
    const std::int64_t first = std::max<std::int64_t>(offset, left_);
    const std::int64_t last = std::min<std::int64_t>(offset + static_cast<std::int64_t>(count) - 1, right_);
    if (first > last)
        return std::nullopt;
    return BoxRow{row, first, last};
}

}  // namespace life
