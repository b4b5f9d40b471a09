#include "life/LargerThanLifeEngine.h"

#include "life/StateBudget.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace life {

namespace {

constexpr std::int64_t Align = 16;

std::int64_t Modulo(std::int64_t value, std::int64_t size)
{
    const std::int64_t rest = value % size;
    return rest < 0 ? rest + size : rest;
}

}  // namespace

LargerThanLifeEngine::LargerThanLifeEngine(const LargerThanLifeRule& rule)
    : AreaEngine({rule.Range + 1, Align}, {rule.Range + 1, Align}), rule_(rule)
{
    const int r = rule.Range;
    for (int dy = -r; dy <= r; ++dy) {
        int across = 0;
        while (across < r && InNeighbourhood(rule.Around, r, across + 1, dy))
            ++across;
        reach_.push_back(across);
    }
    columns_ = GridAxis(rule.Grid, true).value_or(AreaAxis{});
    rows_ = GridAxis(rule.Grid, false).value_or(AreaAxis{});
}

std::size_t LargerThanLifeEngine::BytesFor(const AreaAxis& columns, const AreaAxis& rows) const
{
    const auto width = static_cast<std::size_t>(columns.Length);
    const auto height = static_cast<std::size_t>(rows.Length);
    const std::size_t halo = width + 2 * static_cast<std::size_t>(rule_.Range) + 2;
    const std::size_t scratchRows = 2 * static_cast<std::size_t>(rule_.Range) + 4;
    return 2 * width * height + scratchRows * halo * sizeof(std::int32_t);
}

std::size_t LargerThanLifeEngine::MemoryUsed() const
{
    return current_.size() + next_.size() + scratch_.size() * sizeof(std::int32_t);
}

void LargerThanLifeEngine::Reshape(const AreaAxis& columns, const AreaAxis& rows, std::size_t budget)
{
    CheckBudget(BytesFor(columns, rows), budget);
    const auto width = static_cast<std::ptrdiff_t>(columns.Length);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width * rows.Length));
    const auto rowShift = static_cast<std::ptrdiff_t>(rows_.First - rows.First);
    const auto columnShift = static_cast<std::ptrdiff_t>(columns_.First - columns.First);
    if (!empty_) {
        for (std::ptrdiff_t row = top_; row <= bottom_; ++row)
            std::memcpy(cells.data() + (row + rowShift) * width + left_ + columnShift,
                        current_.data() + row * columns_.Length + left_, static_cast<std::size_t>(right_ - left_ + 1));
        left_ += columnShift;
        right_ += columnShift;
        top_ += rowShift;
        bottom_ += rowShift;
    }
    columns_ = columns;
    rows_ = rows;
    current_ = std::move(cells);
    next_.assign(current_.size(), 0);
    dirty_ = {};
}

// The cells within range of a cell not in state 0; a bounded grid whole.
LargerThanLifeEngine::Span LargerThanLifeEngine::Window() const
{
    if (rows_.Fixed)
        return {0, static_cast<std::ptrdiff_t>(rows_.Length), 0, static_cast<std::ptrdiff_t>(columns_.Length)};
    const int r = rule_.Range;
    return {top_ - r, bottom_ + r + 1, left_ - r, right_ + r + 1};
}

// 1 for each live cell of the row from the column on, 0 for the others; beyond the area's ends,
// the far side's cells on a torus and dead cells elsewhere.
void LargerThanLifeEngine::AliveRow(std::ptrdiff_t row, std::ptrdiff_t firstColumn, std::ptrdiff_t count,
                                    std::int32_t* alive) const
{
    const auto width = static_cast<std::ptrdiff_t>(columns_.Length);
    const auto height = static_cast<std::ptrdiff_t>(rows_.Length);
    if (rows_.Wraps)
        row = static_cast<std::ptrdiff_t>(Modulo(row, height));
    if (row < 0 || row >= height) {
        std::fill(alive, alive + count, 0);
        return;
    }
    const std::uint8_t* cells = current_.data() + row * width;
    if (columns_.Wraps) {
        std::ptrdiff_t column = static_cast<std::ptrdiff_t>(Modulo(firstColumn, width));
        for (std::ptrdiff_t i = 0; i < count;) {
            const std::ptrdiff_t run = std::min(count - i, width - column);
            for (std::ptrdiff_t k = 0; k < run; ++k)
                alive[i + k] = cells[column + k] == 1;
            i += run;
            column = 0;
        }
        return;
    }
    const std::ptrdiff_t from = std::clamp<std::ptrdiff_t>(-firstColumn, 0, count);
    const std::ptrdiff_t to = std::clamp<std::ptrdiff_t>(width - firstColumn, from, count);
    std::fill(alive, alive + from, 0);
    for (std::ptrdiff_t i = from; i < to; ++i)
        alive[i] = cells[firstColumn + i] == 1;
    std::fill(alive + to, alive + count, 0);
}

// The next states of a row of the window from its cells' counts (the middle cell included).
void LargerThanLifeEngine::UpdateRow(std::ptrdiff_t row, const Span& window, const std::int32_t* counts)
{
    const auto width = static_cast<std::ptrdiff_t>(columns_.Length);
    const std::uint8_t* cells = current_.data() + row * width;
    std::uint8_t* next = next_.data() + row * width;
    const int states = rule_.States;
    const std::int32_t middle = rule_.Middle ? 0 : 1;
    // Limits as unsigned distances from the lower one, so that one comparison tests both.
    const auto birthMin = static_cast<std::int32_t>(rule_.BirthMin);
    const auto birthSpan = static_cast<std::uint32_t>(rule_.BirthMax - rule_.BirthMin);
    const auto survivalMin = static_cast<std::int32_t>(rule_.SurvivalMin);
    const auto survivalSpan = static_cast<std::uint32_t>(rule_.SurvivalMax - rule_.SurvivalMin);
    for (std::ptrdiff_t column = window.FirstColumn; column < window.LastColumn; ++column) {
        const int state = cells[column];
        const std::int32_t count = counts[column - window.FirstColumn] - (middle & (state == 1));
        const bool born = static_cast<std::uint32_t>(count - birthMin) <= birthSpan;
        const bool survives = static_cast<std::uint32_t>(count - survivalMin) <= survivalSpan;
        // A live cell that does not survive and a dying one go to the next state, the last one
        // to 0 (with two states, a live cell's next is the last).
        const int aged = state + 1 == states ? 0 : state + 1;
        next[column] = static_cast<std::uint8_t>(state == 0 ? born : state == 1 && survives ? 1 : aged);
    }
}

// Moore: the sums of each column over the rows in range, moved down a row at a time, and their
// sum over the columns in range, moved along the row.
void LargerThanLifeEngine::CountMoore(const Span& window)
{
    const int r = rule_.Range;
    const std::ptrdiff_t width = window.LastColumn - window.FirstColumn;
    const std::ptrdiff_t halo = width + 2 * r;
    std::int32_t* columns = scratch_.data();
    std::int32_t* alive = columns + halo;
    std::int32_t* counts = alive + halo;
    std::fill(columns, columns + halo, 0);
    for (std::ptrdiff_t row = window.FirstRow - r; row < window.FirstRow + r; ++row) {
        AliveRow(row, window.FirstColumn - r, halo, alive);
        for (std::ptrdiff_t i = 0; i < halo; ++i)
            columns[i] += alive[i];
    }
    for (std::ptrdiff_t row = window.FirstRow; row < window.LastRow; ++row) {
        AliveRow(row + r, window.FirstColumn - r, halo, alive);
        for (std::ptrdiff_t i = 0; i < halo; ++i)
            columns[i] += alive[i];
        std::int32_t sum = 0;
        for (int i = 0; i < 2 * r; ++i)
            sum += columns[i];
        for (std::ptrdiff_t i = 0; i < width; ++i) {
            sum += columns[i + 2 * r];
            counts[i] = sum;
            sum -= columns[i];
        }
        UpdateRow(row, window, counts);
        AliveRow(row - r, window.FirstColumn - r, halo, alive);
        for (std::ptrdiff_t i = 0; i < halo; ++i)
            columns[i] -= alive[i];
    }
}

// Other neighbourhoods: running totals along each row in range, kept for the 2r + 1 rows around
// the one computed; a cell's count adds up, for each of those rows, the cells its neighbourhood
// reaches there.
void LargerThanLifeEngine::CountByRows(const Span& window)
{
    const int r = rule_.Range;
    const std::ptrdiff_t width = window.LastColumn - window.FirstColumn;
    const std::ptrdiff_t halo = width + 2 * r;
    const std::ptrdiff_t slots = 2 * r + 1;
    std::int32_t* totals = scratch_.data();   // slots rows of halo + 1 totals
    std::int32_t* alive = totals + slots * (halo + 1);
    std::int32_t* counts = alive + halo;
    const auto fill = [&](std::ptrdiff_t row) {
        std::int32_t* total = totals + Modulo(row, slots) * (halo + 1);
        AliveRow(row, window.FirstColumn - r, halo, alive);
        total[0] = 0;
        for (std::ptrdiff_t i = 0; i < halo; ++i)
            total[i + 1] = total[i] + alive[i];
    };
    for (std::ptrdiff_t row = window.FirstRow - r; row < window.FirstRow + r; ++row)
        fill(row);
    for (std::ptrdiff_t row = window.FirstRow; row < window.LastRow; ++row) {
        fill(row + r);
        std::fill(counts, counts + width, 0);
        for (int dy = -r; dy <= r; ++dy) {
            const std::int32_t* total = totals + Modulo(row + dy, slots) * (halo + 1);
            const int across = reach_[static_cast<std::size_t>(dy + r)];
            for (std::ptrdiff_t i = 0; i < width; ++i)
                counts[i] += total[i + r + across + 1] - total[i + r - across];
        }
        UpdateRow(row, window, counts);
    }
}

void LargerThanLifeEngine::Measure(const Span& span)
{
    empty_ = true;
    const auto width = static_cast<std::ptrdiff_t>(columns_.Length);
    for (std::ptrdiff_t row = span.FirstRow; row < span.LastRow; ++row) {
        const std::uint8_t* cells = current_.data() + row * width;
        std::ptrdiff_t low = span.FirstColumn;
        while (low < span.LastColumn && cells[low] == 0)
            ++low;
        if (low == span.LastColumn)
            continue;
        std::ptrdiff_t high = span.LastColumn - 1;
        while (cells[high] == 0)
            --high;
        Include(row, low, high);
    }
}

void LargerThanLifeEngine::Load(std::span<const StateCell> cells, std::size_t budget)
{
    LoadArea(rule_.Grid, cells, budget);
    for (const StateCell& cell : cells)
        current_[static_cast<std::size_t>((cell.Y - rows_.First) * columns_.Length + (cell.X - columns_.First))] =
            cell.State;
    Measure({0, static_cast<std::ptrdiff_t>(rows_.Length), 0, static_cast<std::ptrdiff_t>(columns_.Length)});
}

void LargerThanLifeEngine::Step(std::size_t budget)
{
    if (Settled())
        return;
    if (!empty_)
        FitToPattern(budget);
    const Span window = Window();
    const auto width = static_cast<std::ptrdiff_t>(columns_.Length);
    const std::size_t halo = static_cast<std::size_t>(window.LastColumn - window.FirstColumn) + 2 * rule_.Range + 2;
    scratch_.resize((2 * static_cast<std::size_t>(rule_.Range) + 4) * halo);
    for (std::ptrdiff_t row = dirty_.FirstRow; row < dirty_.LastRow; ++row)
        std::fill(next_.begin() + row * width + dirty_.FirstColumn, next_.begin() + row * width + dirty_.LastColumn, 0);
    if (rule_.Around == LargerThanLifeRule::Neighbourhood::Moore)
        CountMoore(window);
    else
        CountByRows(window);
    std::swap(current_, next_);
    dirty_ = window;
    Measure(window);
}

std::uint64_t LargerThanLifeEngine::Population() const
{
    if (empty_)
        return 0;
    std::uint64_t population = 0;
    for (std::ptrdiff_t row = top_; row <= bottom_; ++row) {
        const std::uint8_t* cells = current_.data() + row * columns_.Length;
        for (std::ptrdiff_t column = left_; column <= right_; ++column)
            population += cells[column] != 0;
    }
    return population;
}

void LargerThanLifeEngine::ReadRow(std::int64_t x, std::int64_t y, std::size_t count, std::uint8_t* states) const
{
    std::memset(states, 0, count);
    if (const auto box = RowInBox(x, y, count))
        std::memcpy(states + (box->First - (x - columns_.First)), current_.data() + box->Row * columns_.Length + box->First,
                    static_cast<std::size_t>(box->Last - box->First + 1));
}

}  // namespace life
