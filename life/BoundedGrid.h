#pragma once
// The bounded grids that a multi-state rule may ask for with a suffix to its text, as in
// "/2/3:T100,80": a torus (T), whose opposite edges are joined, or a plane (P), outside which
// every cell is dead. Either size may be 0, which leaves the grid unbounded that way (":T0,20"
// is a tube). A grid of width w and height h has its top left cell at (-(w / 2), -(h / 2)), so
// that it is centred on the origin.

#include <cstdint>
#include <string>
#include <string_view>

namespace life {

struct BoundedGrid {
    enum class Shape : std::uint8_t { Unbounded, Plane, Torus };

    Shape Kind = Shape::Unbounded;
    std::uint32_t Width = 0;    // 0: unbounded across
    std::uint32_t Height = 0;   // 0: unbounded down

    bool Bounded() const { return Kind != Shape::Unbounded; }
    std::int32_t Left() const { return -static_cast<std::int32_t>(Width / 2); }
    std::int32_t Top() const { return -static_cast<std::int32_t>(Height / 2); }

    bool operator==(const BoundedGrid&) const = default;
};

// Where a pattern of width x height cells read from a file has its top left cell on the grid, as
// Golly places it: centred on the origin, at (-(width / 2), -(height / 2)), when it fits the grid
// both ways; otherwise at the grid's top left corner, where the cells beyond its far edges drop
// off (across an unbounded axis the pattern is centred all the same).
struct GridPlace {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    bool operator==(const GridPlace&) const = default;
};
GridPlace PatternPlace(const BoundedGrid& grid, std::int64_t width, std::int64_t height);

// The largest width or height a grid may have.
inline constexpr std::uint32_t MaxGridSize = 2000000000;

// A rule text cut at its first ':' into the rule and the grid suffix after it (empty when none).
struct RuleAndGrid {
    std::string_view Rule;
    std::string_view Grid;
};
RuleAndGrid SplitGridSuffix(std::string_view text);

// Reads a suffix such as "T100,80", "P30,0" or "t50" (a square), the letter in either case,
// sizes above MaxGridSize taken as MaxGridSize; an empty suffix is the unbounded plane. Both sizes
// 0 are left as read: each family says what they mean. Other topologies (Klein bottles, spheres,
// shifted edges) are refused. `rule` is the whole text, for the message. Throws RuleError.
BoundedGrid ParseBoundedGrid(std::string_view suffix, std::string_view rule);

// The grid, or the unbounded plane for a grid that is unbounded both ways.
BoundedGrid SizelessAsUnbounded(const BoundedGrid& grid);

// ":T100,80", or nothing for the unbounded plane.
std::string BoundedGridText(const BoundedGrid& grid);

}  // namespace life
