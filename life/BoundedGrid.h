#pragma once
// The bounded grids that a multi-state rule may ask for with a suffix to its text, as in
// "/2/3:T100,80": a torus (T), whose opposite edges are joined, or a plane (P), outside which
// every cell is dead. Either size may be 0, which leaves the grid unbounded that way (":T0,20"
// is a tube). A grid of width w and height h has its top left cell at (-(w / 2), -(h / 2)), so
// that it is centred on the origin.
//
// A grid bounded both ways may also join its edges with a shift or a twist, as Golly does:
// ":T30+5,20" (the top and bottom edges joined 5 cells apart), ":T30,20-2" (the left and right
// ones), ":K30*,20" and ":K30,20*" (Klein bottles: the edges marked with '*' joined reversed;
// "*+1" shifts those by one cell, for an even side), ":C30,20" (a cross-surface: both pairs
// reversed) and ":S30" (a sphere: the top edge joined to the left, the right to the bottom).

#include <cstdint>
#include <string>
#include <string_view>

namespace life {

struct BoundedGrid {
    enum class Shape : std::uint8_t { Unbounded, Plane, Torus, KleinBottle, CrossSurface, Sphere };

    Shape Kind = Shape::Unbounded;
    std::uint32_t Width = 0;    // 0: unbounded across
    std::uint32_t Height = 0;   // 0: unbounded down
    // A torus's shift along its top and bottom edges (ShiftAcross) or along its left and right
    // ones (ShiftDown), at most one of them not 0; a Klein bottle's shift, 0 or 1, along its
    // twisted edges.
    std::int32_t ShiftAcross = 0;
    std::int32_t ShiftDown = 0;
    // A Klein bottle's twisted edges: the top and bottom ones, or else the left and right ones.
    bool TwistAcross = false;

    bool Bounded() const { return Kind != Shape::Unbounded; }
    // Whether opposite edges are joined straight on, with no shift: each axis wraps by itself.
    bool PlainTorus() const { return Kind == Shape::Torus && ShiftAcross == 0 && ShiftDown == 0; }
    // Whether the edges are joined in a way other than a plain torus's.
    bool JoinsEdges() const { return Kind != Shape::Unbounded && Kind != Shape::Plane && !PlainTorus(); }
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

// The cell of a grid that joins its edges (JoinsEdges) whose state the cell at (column, row) one
// beyond an edge or a corner shows, both counted from the grid's top left cell; the cell itself
// when it lies inside.
struct GridCell {
    std::int64_t Column = 0;
    std::int64_t Row = 0;

    bool operator==(const GridCell&) const = default;
};
GridCell JoinedCell(const BoundedGrid& grid, std::int64_t column, std::int64_t row);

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
// 0 are left as read: each family says what they mean. Shifted and twisted grids as above, both
// sizes given and not 0. `rule` is the whole text, for the message. Throws RuleError.
BoundedGrid ParseBoundedGrid(std::string_view suffix, std::string_view rule);

// The grid, or the unbounded plane for a grid that is unbounded both ways.
BoundedGrid SizelessAsUnbounded(const BoundedGrid& grid);

// ":T100,80" (":T30+5,20", ":K30*+1,20", ":S30", ...), or nothing for the unbounded plane.
std::string BoundedGridText(const BoundedGrid& grid);

}  // namespace life
