#pragma once
// A hash of a set of cells that follows translation: the sum over the cells of A^x * B^y modulo
// the prime 2^61 - 1, for two fixed bases A and B. Moving a set by (dx, dy) multiplies its hash
// by A^dx * B^dy, and the hash of a union of disjoint sets is the sum of theirs. So a pattern
// can be compared with itself a period later wherever it has moved, and a known part (a
// spaceship that has flown off) can be taken out of a generation's hash without its cells.
// Equal sets have equal hashes; unequal ones collide with a chance of about 2^-50 for patterns
// a few thousand cells across, so a match is a candidate and a mismatch a certainty.

#include "life/Universe.h"

#include <cstdint>
#include <span>

namespace life {

class CellHash {
public:
    CellHash() = default;

    // The cells moved so that `origin` lies at (0, 0). Fast when the cells lie within 2^24 cells
    // of it to the east and south, as they do when `origin` is the corner of their box.
    static CellHash Of(std::span<const Cell> cells, Cell origin = {});

    // The hash of the same set moved by (dx, dy).
    CellHash Shifted(std::int64_t dx, std::int64_t dy) const;

    CellHash operator+(CellHash other) const;
    CellHash operator-(CellHash other) const;
    CellHash& operator+=(CellHash other) { return *this = *this + other; }
    bool operator==(const CellHash&) const = default;

    std::uint64_t Value() const { return value_; }

private:
    explicit CellHash(std::uint64_t value) : value_(value) {}
    std::uint64_t value_ = 0;
};

// Whether `now` is `before` moved by (dx, dy), cell for cell, both in the same order: the
// certainty behind a match of hashes.
bool SameMoved(std::span<const Cell> now, std::span<const Cell> before, std::int64_t dx, std::int64_t dy);

}  // namespace life
