#include "life/PlaneEngine.h"

#include "life/StateBudget.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace life {

namespace {

// A row's words come in fours, the widest vector's.
constexpr std::ptrdiff_t Lanes = 4;
// An unbounded axis keeps two words of room beside the pattern across, so that the words the
// step reads one beyond its window are still the area's, and two rows down.
constexpr std::int64_t ColumnReach = 128;
constexpr std::int64_t ColumnAlign = 64 * Lanes;
constexpr std::int64_t RowReach = 2;
constexpr std::int64_t RowAlign = 8;

std::ptrdiff_t WordsFor(const AreaAxis& columns)
{
    const std::ptrdiff_t words = static_cast<std::ptrdiff_t>((columns.Length + 63) / 64);
    return (words + Lanes - 1) / Lanes * Lanes;
}

}  // namespace

PlaneEngine::PlaneEngine(const GenerationsRule& rule)
    : AreaEngine({ColumnReach, ColumnAlign}, {RowReach, RowAlign}), history_(false), masks_(rule), grid_(rule.Grid), planes_(GenerationsPlanes(rule.States))
{
}

PlaneEngine::PlaneEngine(const LifeHistoryRule& rule)
    : AreaEngine({ColumnReach, ColumnAlign}, {RowReach, RowAlign}), history_(true), masks_(GenerationsRule{}), grid_(rule.Grid), planes_(LifeHistoryPlanes)
{
}

std::uint64_t* PlaneEngine::Word(std::vector<std::uint64_t>& generation, int plane, std::ptrdiff_t row,
                                 std::ptrdiff_t word)
{
    return generation.data() + plane * planeStride_ + (row + 1) * stride_ + word + 1;
}

const std::uint64_t* PlaneEngine::Word(const std::vector<std::uint64_t>& generation, int plane,
                                       std::ptrdiff_t row, std::ptrdiff_t word) const
{
    return generation.data() + plane * planeStride_ + (row + 1) * stride_ + word + 1;
}

std::size_t PlaneEngine::BytesFor(const AreaAxis& columns, const AreaAxis& rows) const
{
    const auto stride = static_cast<std::size_t>(WordsFor(columns) + 2);
    const auto height = static_cast<std::size_t>(rows.Length + 2);
    return (2 * static_cast<std::size_t>(planes_) * height + 1) * stride * sizeof(std::uint64_t);
}

std::size_t PlaneEngine::MemoryUsed() const
{
    return (current_.size() + next_.size() + valid_.size() + rowsFound_.size() + columnsFound_.size() +
            scratch_.size()) *
           sizeof(std::uint64_t);
}

// The area becomes `columns` x `rows`; the cells that lie in both stay.
void PlaneEngine::Reshape(const AreaAxis& columns, const AreaAxis& rows, std::size_t budget)
{
    CheckBudget(BytesFor(columns, rows), budget);
    const std::ptrdiff_t words = WordsFor(columns);
    const std::ptrdiff_t stride = words + 2;
    const std::ptrdiff_t planeStride = static_cast<std::ptrdiff_t>(rows.Length + 2) * stride;
    std::vector<std::uint64_t> cells(static_cast<std::size_t>(planes_ * planeStride));

    // Unbounded axes move by whole words (their first cells are aligned), fixed ones not at all.
    const auto rowShift = static_cast<std::ptrdiff_t>(rows_.First - rows.First);
    const auto wordShift = static_cast<std::ptrdiff_t>((columns_.First - columns.First) / 64);
    if (!empty_) {
        for (int plane = 0; plane < planes_; ++plane)
            for (std::ptrdiff_t row = top_; row <= bottom_; ++row) {
                const std::ptrdiff_t to = row + rowShift;
                if (to < 0 || to >= rows.Length)
                    continue;
                for (std::ptrdiff_t word = left_ / 64; word <= right_ / 64; ++word) {
                    const std::ptrdiff_t into = word + wordShift;
                    if (into >= 0 && into < words)
                        cells[static_cast<std::size_t>(plane * planeStride + (to + 1) * stride + into + 1)] =
                            *Word(current_, plane, row, word);
                }
            }
        left_ += wordShift * 64;
        right_ += wordShift * 64;
        top_ += rowShift;
        bottom_ += rowShift;
    }

    columns_ = columns;
    rows_ = rows;
    words_ = words;
    stride_ = stride;
    planeStride_ = planeStride;
    current_ = std::move(cells);
    next_.assign(current_.size(), 0);
    dirty_ = {};
    valid_.assign(static_cast<std::size_t>(words + Lanes), 0);
    for (std::ptrdiff_t word = 0; word < words; ++word) {
        const std::int64_t inside = columns.Length - 64 * word;
        valid_[static_cast<std::size_t>(word)] =
            inside >= 64 ? ~std::uint64_t{0} : inside > 0 ? (std::uint64_t{1} << inside) - 1 : 0;
    }
}

// What a step computes: the live cells' box with one cell more around it, in whole vectors of
// words, and a bounded grid's axes whole.
PlaneEngine::Span PlaneEngine::Window() const
{
    Span span;
    if (rows_.Fixed) {
        span.FirstRow = 0;
        span.LastRow = static_cast<std::ptrdiff_t>(rows_.Length);
    } else {
        span.FirstRow = top_ - 1;
        span.LastRow = bottom_ + 2;
    }
    if (columns_.Fixed) {
        span.FirstWord = 0;
        span.LastWord = words_;
    } else {
        const std::ptrdiff_t first = left_ / 64 - 1;
        const std::ptrdiff_t count = (right_ / 64 + 2 - first + Lanes - 1) / Lanes * Lanes;
        span.FirstWord = std::min(first, words_ - count);
        span.LastWord = span.FirstWord + count;
    }
    return span;
}

// On a torus, the words beyond the ends of each row and the rows beyond the top and bottom of
// the planes that count (the live cells, and LifeHistory's boundary) become the far side's. On a
// grid that joins its edges otherwise, each cell of the ring around the grid becomes the cell
// that the joins make it (JoinedCell), one at a time: a ring of a few thousand cells is little
// beside the grid inside it.
void PlaneEngine::WrapEdges(std::uint64_t* generation) const
{
    const int counted[2] = {0, LifeHistoryPlanes - 1};
    const auto height = static_cast<std::ptrdiff_t>(rows_.Length);
    for (int i = 0; i < (history_ ? 2 : 1); ++i) {
        std::uint64_t* plane = generation + counted[i] * planeStride_ + stride_ + 1;
        if (grid_.JoinsEdges()) {
            JoinEdges(plane);
            continue;
        }
        if (columns_.Wraps) {
            const auto width = static_cast<std::ptrdiff_t>(columns_.Length);
            const std::ptrdiff_t last = (width - 1) / 64;
            const int lastBit = static_cast<int>((width - 1) % 64);
            for (std::ptrdiff_t row = 0; row < height; ++row) {
                std::uint64_t* words = plane + row * stride_;
                words[-1] = ((words[last] >> lastBit) & 1) << 63;
                if (lastBit == 63) {
                    words[last + 1] = words[0] & 1;
                } else {
                    const std::uint64_t beyond = std::uint64_t{1} << (lastBit + 1);
                    words[last] = (words[last] & ~beyond) | ((words[0] & 1) << (lastBit + 1));
                }
            }
        }
        if (rows_.Wraps) {
            const auto bytes = static_cast<std::size_t>(stride_) * sizeof(std::uint64_t);
            std::memcpy(plane - stride_ - 1, plane + (height - 1) * stride_ - 1, bytes);
            std::memcpy(plane + height * stride_ - 1, plane - 1, bytes);
        }
    }
}

void PlaneEngine::JoinEdges(std::uint64_t* plane) const
{
    const auto width = static_cast<std::ptrdiff_t>(columns_.Length);
    const auto height = static_cast<std::ptrdiff_t>(rows_.Length);
    // Column -1 is bit 63 of the word before the row's first.
    const auto word = [&](std::ptrdiff_t row, std::ptrdiff_t column) { return plane + row * stride_ + (column >> 6); };
    const auto join = [&](std::ptrdiff_t row, std::ptrdiff_t column) {
        const GridCell from = JoinedCell(grid_, column, row);
        const std::uint64_t bit = *word(from.Row, from.Column) >> (from.Column & 63) & 1;
        std::uint64_t* to = word(row, column);
        *to = (*to & ~(std::uint64_t{1} << (column & 63))) | bit << (column & 63);
    };
    for (std::ptrdiff_t column = -1; column <= width; ++column) {
        join(-1, column);
        join(height, column);
    }
    for (std::ptrdiff_t row = 0; row < height; ++row) {
        join(row, -1);
        join(row, width);
    }
}

// The box of the cells not in state 0 within the span of the current generation.
void PlaneEngine::Measure(const Span& span)
{
    empty_ = true;
    for (std::ptrdiff_t row = span.FirstRow; row < span.LastRow; ++row) {
        for (std::ptrdiff_t word = span.FirstWord; word < span.LastWord; ++word) {
            std::uint64_t any = 0;
            for (int plane = 0; plane < planes_; ++plane)
                any |= *Word(current_, plane, row, word);
            if (!any)
                continue;
            const std::ptrdiff_t low = word * 64 + std::countr_zero(any);
            const std::ptrdiff_t high = word * 64 + 63 - std::countl_zero(any);
            Include(row, low, high);
        }
    }
}

void PlaneEngine::Load(std::span<const StateCell> cells, std::size_t budget)
{
    LoadArea(grid_, cells, budget);
    for (const StateCell& cell : cells)
        Encode(static_cast<std::ptrdiff_t>(cell.Y - rows_.First), static_cast<std::ptrdiff_t>(cell.X - columns_.First),
               cell.State);
    Measure({0, static_cast<std::ptrdiff_t>(rows_.Length), 0, words_});
}

void PlaneEngine::Step(std::size_t budget)
{
    if (empty_)
        return;
    FitToPattern(budget);
    const Span window = Window();
    WrapEdges(current_.data());
    // The step writes the window whole; what the generation before it left elsewhere goes.
    for (int plane = 0; plane < planes_; ++plane)
        for (std::ptrdiff_t row = dirty_.FirstRow; row < dirty_.LastRow; ++row) {
            std::uint64_t* words = Word(next_, plane, row, 0);
            if (row < window.FirstRow || row >= window.LastRow) {
                std::fill(words + dirty_.FirstWord, words + dirty_.LastWord, 0);
                continue;
            }
            std::fill(words + dirty_.FirstWord, words + std::max(dirty_.FirstWord, window.FirstWord), 0);
            std::fill(words + std::min(dirty_.LastWord, window.LastWord), words + dirty_.LastWord, 0);
        }

    PlaneView view;
    view.In = Word(current_, 0, 0, 0);
    view.Out = Word(next_, 0, 0, 0);
    view.RowStride = stride_;
    view.PlaneStride = planeStride_;
    view.Valid = valid_.data();
    view.FirstRow = window.FirstRow;
    view.LastRow = window.LastRow;
    view.FirstWord = window.FirstWord;
    view.LastWord = window.LastWord;
    rowsFound_.assign(static_cast<std::size_t>(window.LastRow - window.FirstRow), 0);
    columnsFound_.assign(static_cast<std::size_t>(words_), 0);
    view.Rows = rowsFound_.data();
    view.Columns = columnsFound_.data();
    scratch_.resize(static_cast<std::size_t>(6 * (window.LastWord - window.FirstWord)));
    view.Scratch = scratch_.data();
    if (history_)
        SelectLifeHistoryStep()(view);
    else
        SelectGenerationsStep(masks_)(view, masks_);

    std::swap(current_, next_);
    dirty_ = window;
    MeasureFound(window);
}

// The box from what the step found: the first and last rows with a cell not in state 0, and
// the first and last such cells of the union of the rows.
void PlaneEngine::MeasureFound(const Span& span)
{
    const auto row = std::find_if(rowsFound_.begin(), rowsFound_.end(), [](std::uint64_t any) { return any != 0; });
    empty_ = row == rowsFound_.end();
    if (empty_)
        return;
    top_ = span.FirstRow + (row - rowsFound_.begin());
    bottom_ = span.FirstRow + static_cast<std::ptrdiff_t>(
                                  rowsFound_.rend() - std::find_if(rowsFound_.rbegin(), rowsFound_.rend(),
                                                                   [](std::uint64_t any) { return any != 0; })) -
              1;
    std::ptrdiff_t first = span.FirstWord;
    while (columnsFound_[static_cast<std::size_t>(first)] == 0)
        ++first;
    std::ptrdiff_t last = span.LastWord - 1;
    while (columnsFound_[static_cast<std::size_t>(last)] == 0)
        --last;
    left_ = first * 64 + std::countr_zero(columnsFound_[static_cast<std::size_t>(first)]);
    right_ = last * 64 + 63 - std::countl_zero(columnsFound_[static_cast<std::size_t>(last)]);
}

std::uint64_t PlaneEngine::Population() const
{
    if (empty_)
        return 0;
    std::uint64_t population = 0;
    for (std::ptrdiff_t row = top_; row <= bottom_; ++row)
        for (std::ptrdiff_t word = left_ / 64; word <= right_ / 64; ++word) {
            std::uint64_t any = 0;
            for (int plane = 0; plane < planes_; ++plane)
                any |= *Word(current_, plane, row, word);
            population += static_cast<std::uint64_t>(std::popcount(any));
        }
    return population;
}

void PlaneEngine::ReadRow(std::int64_t x, std::int64_t y, std::size_t count, std::uint8_t* states) const
{
    std::memset(states, 0, count);
    const auto box = RowInBox(x, y, count);
    if (!box)
        return;
    const std::int64_t row = box->Row, first = box->First, last = box->Last;
    const std::int64_t offset = x - columns_.First;
    // A word of 64 cells at a time, its planes read once; cells in state 0 are left as they are.
    std::uint64_t bits[1 + 8];
    for (std::int64_t column = first; column <= last; column = (column | 63) + 1) {
        std::uint64_t any = 0;
        for (int plane = 0; plane < planes_; ++plane) {
            bits[plane] = *Word(current_, plane, static_cast<std::ptrdiff_t>(row), static_cast<std::ptrdiff_t>(column >> 6));
            any |= bits[plane];
        }
        const std::int64_t end = std::min(last, column | 63);
        for (std::int64_t at = column; at <= end; ++at)
            if ((any >> (at & 63)) & 1)
                states[at - offset] = Decode(bits, static_cast<int>(at & 63));
    }
}

// Where each state's bits lie: see PlaneKernel.h.
void PlaneEngine::Encode(std::ptrdiff_t row, std::ptrdiff_t column, std::uint8_t state)
{
    const std::uint64_t bit = std::uint64_t{1} << (column & 63);
    const auto set = [&](int plane) { *Word(current_, plane, row, column >> 6) |= bit; };
    const auto clear = [&](int plane) { *Word(current_, plane, row, column >> 6) &= ~bit; };
    for (int plane = 0; plane < planes_; ++plane)
        clear(plane);
    if (history_) {
        static constexpr std::uint8_t kPlanes[LifeHistoryStates] = {0, 1, 8, 3, 2, 7, 16};
        for (int plane = 0; plane < LifeHistoryPlanes; ++plane)
            if ((kPlanes[state] >> plane) & 1)
                set(plane);
        return;
    }
    if (state == 1)
        set(0);
    else if (state >= 2)
        for (int plane = 1; plane < planes_; ++plane)
            if (((state - 1) >> (plane - 1)) & 1)
                set(plane);
}

std::uint8_t PlaneEngine::Decode(const std::uint64_t* bits, int at) const
{
    const auto bit = [&](int plane) { return (bits[plane] >> at) & 1; };
    if (history_) {
        if (bit(4))
            return 6;
        if (bit(1))
            return bit(0) ? (bit(2) ? 5 : 3) : 4;
        return bit(0) ? 1 : bit(3) ? 2 : 0;
    }
    if (bit(0))
        return 1;
    unsigned age = 0;
    for (int plane = 1; plane < planes_; ++plane)
        age |= static_cast<unsigned>(bit(plane)) << (plane - 1);
    return static_cast<std::uint8_t>(age == 0 ? 0 : age + 1);
}

}  // namespace life
