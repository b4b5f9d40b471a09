#pragma once
// The engine of Larger than Life rules: one byte per cell of a dense area, in two generations that
// alternate. A step computes the cells within the range of a live cell (the whole grid on a
// bounded one), a row at a time, from running sums, so that a cell's count costs the same at any
// range for the Moore neighbourhood (a sum per column of the rows in range, slid along the row)
// and grows only with the range, not its square, for the others (sums of each row in range
// from running totals along it).

#include "life/AreaEngine.h"
#include "life/LargerThanLifeRule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace life {

class LargerThanLifeEngine final : public AreaEngine {
public:
    explicit LargerThanLifeEngine(const LargerThanLifeRule& rule);

    void Load(std::span<const StateCell> cells, std::size_t budget) override;
    void Step(std::size_t budget) override;
    bool Settled() const override { return empty_ && rule_.BirthMin > 0; }
    std::uint64_t Population() const override;
    void ReadRow(std::int64_t x, std::int64_t y, std::size_t count, std::uint8_t* states) const override;
    std::size_t MemoryUsed() const override;

private:
    // Rows and columns of the area, ends excluded.
    struct Span {
        std::ptrdiff_t FirstRow = 0, LastRow = 0, FirstColumn = 0, LastColumn = 0;
    };

    std::size_t BytesFor(const AreaAxis& columns, const AreaAxis& rows) const;
    void Reshape(const AreaAxis& columns, const AreaAxis& rows, std::size_t budget) override;
    Span Window() const;
    void AliveRow(std::ptrdiff_t row, std::ptrdiff_t firstColumn, std::ptrdiff_t count, std::int32_t* alive) const;
    void CountMoore(const Span& window);
    void CountByRows(const Span& window);
    void UpdateRow(std::ptrdiff_t row, const Span& window, const std::int32_t* counts);
    void Measure(const Span& span);

    LargerThanLifeRule rule_;
    std::vector<int> reach_;   // by row offset dy + range: how far the neighbourhood reaches across
    std::vector<std::uint8_t> current_, next_;
    std::vector<std::int32_t> scratch_;
    Span dirty_;   // where next_ may hold cells not in state 0
};

}  // namespace life
