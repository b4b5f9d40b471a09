#pragma once
// Two-state rules of the Moore neighbourhood: outer-totalistic ones ("B3/S23"), which look at
// the number of live neighbours, and isotropic ones ("B2-a/S12"), which look at their shape up
// to rotation and reflection (Hensel.h); on the unbounded plane or on a bounded plane or torus.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace life {

// The surface a rule runs on. A bounded grid of Width x Height cells has the columns
// -floor(Width / 2) to Width - floor(Width / 2) - 1, and the rows alike, so that it is centred
// on the origin; a side of 0 has no bound (a torus of height 20 and width 0 is a tube). Cells
// outside the grid are dead for ever. On a plane the cells beyond the edges are dead neighbours;
// on a torus each edge's neighbours are the cells of the opposite edge.
enum class Topology : std::uint8_t { Unbounded, Plane, Torus };

struct Grid {
    Topology Shape = Topology::Unbounded;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;

    bool operator==(const Grid&) const = default;
};

// The widest and highest bounded grid; wider sides are cut to this, as Golly does.
inline constexpr std::uint32_t LargestGridSide = 2000000000;

// Bit n of Birth (of Survival) is set when a dead (live) cell with n live neighbours, whatever
// their shape, is alive in the next generation, n from 0 to 8. Bit s of BirthShapes
// (SurvivalShapes) is set when a dead (live) cell whose neighbours have shape s (Hensel.h) is
// alive in the next generation; a cell is alive when either says so. ParseRule gives each count
// in one place only: a count with all of its shapes as a bit of Birth or Survival, with some of
// them as shapes; so an outer-totalistic rule has no shapes, and equal rules compare equal.
//
// A rule with B0 (birth on no neighbours) is run as Golly emulates it, which keeps the pattern
// finite; see Universe.h.
struct Rule {
    std::uint16_t Birth = 1 << 3;
    std::uint16_t Survival = (1 << 2) | (1 << 3);
    std::uint64_t BirthShapes = 0;
    std::uint64_t SurvivalShapes = 0;
    Grid Bounds;

    bool operator==(const Rule&) const = default;
};

// Conway's Life, B3/S23.
inline constexpr Rule ConwayRule{};

// Whether the rule looks only at the number of live neighbours.
inline bool IsTotalistic(const Rule& rule)
{
    return rule.BirthShapes == 0 && rule.SurvivalShapes == 0;
}

// Raised for a rule text that cannot be read, or that is of a kind this engine does not run; the
// message names the rule and says which.
class RuleError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads a rule as the Life community writes it: "B3/S23" with the letters in either case and
// either part first, "_" for "/" or no separator at all ("B3S23"), the older survival/birth form
// "23/3", Hensel's letters after a count ("B2-a/S12", "-" for all letters but the ones that
// follow), a name of a well-known Life-like rule ("HighLife", "Day & Night": RuleNames.h), and
// a bounded grid after a colon: ":T30,20" a torus, ":P30,20" a plane, one number for a square,
// 0 for an unbounded side. Surrounding blanks are ignored. Throws RuleError.
Rule ParseRule(std::string_view text);

// The rule as Golly writes it in an RLE header: "B3/S23" with capitals, birth first, counts
// ascending; for each count of an isotropic rule its letters in alphabetical order, or "-" and
// the letters it lacks when that is shorter ("B2-a/S12"); the grid as ":T30,20" or ":P30,20".
std::string RuleText(const Rule& rule);

// The rule with each count in one place, as ParseRule gives it: a count whose shapes are all
// there becomes a count of Birth or Survival, and the shapes of a count already there are dropped.
Rule Canonical(Rule rule);

}  // namespace life
