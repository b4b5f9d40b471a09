#pragma once
// The engine of the bit-plane families, Generations and LifeHistory (PlaneKernel.h): the states of
// a dense area as bit planes in two generations that alternate, stepped where the pattern can
// change, its bounding box with the cells one beyond it; on a bounded grid, the whole grid.
//
// Layout: a plane is a grid of Rows x Stride words, one row of the area per row of words with one
// word to spare on either side and one row to spare above and below, which hold the dead cells
// beyond the area's ends or, on a grid that joins its edges, copies of the cells that the joins
// make neighbours before each step. A row
// has a multiple of four words so that AVX2's vectors fill it.

#include "life/AreaEngine.h"
#include "life/PlaneKernel.h"
#include "life/StateRule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace life {

class PlaneEngine final : public AreaEngine {
public:
    explicit PlaneEngine(const GenerationsRule& rule);
    explicit PlaneEngine(const LifeHistoryRule& rule);

    void Load(std::span<const StateCell> cells, std::size_t budget) override;
    void Step(std::size_t budget) override;
    bool Settled() const override { return empty_; }
    std::uint64_t Population() const override;
    void ReadRow(std::int64_t x, std::int64_t y, std::size_t count, std::uint8_t* states) const override;
    std::size_t MemoryUsed() const override;

private:
    // A rectangle of the area in rows and words, ends excluded.
    struct Span {
        std::ptrdiff_t FirstRow = 0, LastRow = 0, FirstWord = 0, LastWord = 0;
    };

    std::size_t BytesFor(const AreaAxis& columns, const AreaAxis& rows) const;
    void Reshape(const AreaAxis& columns, const AreaAxis& rows, std::size_t budget) override;
    Span Window() const;
    void WrapEdges(std::uint64_t* generation) const;
    void JoinEdges(std::uint64_t* plane) const;
    void Measure(const Span& span);
    void MeasureFound(const Span& span);
    std::uint64_t* Word(std::vector<std::uint64_t>& generation, int plane, std::ptrdiff_t row, std::ptrdiff_t word);
    const std::uint64_t* Word(const std::vector<std::uint64_t>& generation, int plane, std::ptrdiff_t row,
                              std::ptrdiff_t word) const;
    void Encode(std::ptrdiff_t row, std::ptrdiff_t column, std::uint8_t state);
    // The state of cell `at` of a word, from that word of each plane.
    std::uint8_t Decode(const std::uint64_t* bits, int at) const;

    bool history_;   // LifeHistory, or else a Generations rule
    GenerationsMasks masks_;
    BoundedGrid grid_;
    int planes_;
    std::ptrdiff_t words_ = 0;    // words of a row of the area
    std::ptrdiff_t stride_ = 0;   // words + 2
    std::ptrdiff_t planeStride_ = 0;
    std::vector<std::uint64_t> current_, next_;
    std::vector<std::uint64_t> valid_;
    std::vector<std::uint64_t> rowsFound_, columnsFound_;   // what a step finds for the box
    std::vector<std::uint64_t> scratch_;
    Span dirty_;   // where next_ may hold cells not in state 0
};

}  // namespace life
