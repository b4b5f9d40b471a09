#pragma once
// The refusals of the multi-state engines when a pattern outgrows what they may hold.

#include <cstddef>

namespace life {

// Throws PatternTooLarge when `bytes` are more than `budget`.
void CheckBudget(std::size_t bytes, std::size_t budget);

// Throws PatternTooLarge for a pattern that reaches the edge of the plane's 32-bit coordinates.
[[noreturn]] void TooLargeForPlane();

}  // namespace life
