#pragma once
// The number of states a Generations rule text names, for drawing its dying states; the rule
// itself is run elsewhere.

#include <optional>
#include <string_view>

// 3 and up for a Generations rule: "B2/S/C3" (letters in either case, the parts in any order,
// "C" optional in the last part), or the older survival/birth/states form "/2/3" and "345/2/4".
// Nothing for any other text, two-state rules included.
std::optional<int> GenerationsStates(std::string_view rule);
