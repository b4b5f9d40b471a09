#pragma once
// Two-state outer-totalistic rules: which counts of live neighbours give birth to a dead cell and
// which let a live cell survive.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace life {

// Bit n of Birth (of Survival) is set when a dead (live) cell with n live neighbours is alive in
// the next generation, n from 0 to 8. Birth never has bit 0: with it the empty plane would fill
// at once, which no unbounded universe can hold.
struct Rule {
    std::uint16_t Birth = 1 << 3;
    std::uint16_t Survival = (1 << 2) | (1 << 3);

    bool operator==(const Rule&) const = default;
};

// Conway's Life, B3/S23.
inline constexpr Rule ConwayRule{};

// Raised for a rule text that cannot be read or that asks for birth on no neighbours.
class RuleError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads "B3/S23" (either letter in either case, either part first, the digits in any order) or the
// older survival/birth form "23/3". Surrounding blanks are ignored. Throws RuleError.
Rule ParseRule(std::string_view text);

// The rule in the canonical form "B3/S23": letters in capitals, birth first, digits ascending.
std::string RuleText(const Rule& rule);

}  // namespace life
