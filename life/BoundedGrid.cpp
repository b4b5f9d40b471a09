#include "life/BoundedGrid.h"

#include "life/Rule.h"

namespace life {

namespace {

[[noreturn]] void Unreadable(std::string_view rule, const std::string& why)
{
    throw RuleError("The grid of the rule \"" + std::string(rule) + "\" cannot be read: " + why);
}

// The digits at the front of `text`, taken off it; the value stops growing past MaxGridSize.
std::uint32_t Size(std::string_view& text)
{
    std::uint64_t value = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(text.front() - '0');
        if (value > MaxGridSize)
            value = MaxGridSize + std::uint64_t{1};
        text.remove_prefix(1);
    }
    return static_cast<std::uint32_t>(value > MaxGridSize ? MaxGridSize : value);
}

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

std::int64_t Modulo(std::int64_t value, std::int64_t size)
{
    return (value % size + size) % size;
}

// One side of a grid as written: its size, whether its edges are twisted ('*') and their shift.
struct Side {
    std::uint32_t Size = 0;
    bool Twisted = false;
    std::int32_t Shift = 0;
};

Side ReadSide(std::string_view& text, std::string_view rule)
{
    Side side;
    side.Size = Size(text);
    if (!text.empty() && text.front() == '*') {
        side.Twisted = true;
        text.remove_prefix(1);
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty() || !Digit(text.front()))
            Unreadable(rule, "a shift is written as +5 or -5 after the size, as in :T30+5,20.");
        const std::uint32_t shift = Size(text);
        // A shift of a whole side's length or more joins the edges as its remainder does.
        const std::uint32_t kept = side.Size == 0 ? shift : shift % side.Size;
        side.Shift = negative ? -static_cast<std::int32_t>(kept) : static_cast<std::int32_t>(kept);
    }
    return side;
}

// Whether the twists and shifts read are ones that the grid's shape can have; the Klein bottle's
// shift becomes 1, which every shift of its even side amounts to.
void CheckJoins(BoundedGrid& grid, bool twistDown, std::string_view rule)
{
    const bool shifted = grid.ShiftAcross != 0 || grid.ShiftDown != 0;
    const bool twisted = grid.TwistAcross || twistDown;
    const bool sized = grid.Width != 0 && grid.Height != 0;
    switch (grid.Kind) {
    case BoundedGrid::Shape::Plane:
        if (shifted || twisted)
            Unreadable(rule, "a plane's edges are not joined, so they have no shift or twist.");
        break;
    case BoundedGrid::Shape::Torus:
        if (twisted)
            Unreadable(rule, "a torus's edges are not twisted; a Klein bottle (:K30*,20) is.");
        if (grid.ShiftAcross != 0 && grid.ShiftDown != 0)
            Unreadable(rule, "a torus has a shift on one pair of edges only.");
        if (shifted && !sized)
            Unreadable(rule, "a torus with a shift has both sizes.");
        break;
    case BoundedGrid::Shape::KleinBottle:
        if (grid.TwistAcross == twistDown)
            Unreadable(rule, "a Klein bottle has one pair of twisted edges, marked with *, as in :K30*,20.");
        if ((grid.TwistAcross ? grid.ShiftDown : grid.ShiftAcross) != 0)
            Unreadable(rule, "a Klein bottle has a shift on its twisted edges only.");
        if (shifted && (grid.TwistAcross ? grid.Width : grid.Height) % 2 != 0)
            Unreadable(rule, "a Klein bottle has a shift only on a side of an even number of cells.");
        grid.ShiftAcross = grid.ShiftAcross != 0;
        grid.ShiftDown = grid.ShiftDown != 0;
        break;
    case BoundedGrid::Shape::CrossSurface:
    case BoundedGrid::Shape::Sphere:
        if (shifted || twisted)
            Unreadable(rule, "a cross-surface or a sphere has no shift or twist.");
        if (grid.Kind == BoundedGrid::Shape::Sphere && grid.Width != grid.Height)
            Unreadable(rule, "a sphere is as wide as it is high, as in :S30.");
        break;
    case BoundedGrid::Shape::Unbounded:
        break;
    }
    if (grid.JoinsEdges() && !sized)
        Unreadable(rule, "a Klein bottle, a cross-surface or a sphere has both sizes.");
}

}  // namespace

RuleAndGrid SplitGridSuffix(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

BoundedGrid ParseBoundedGrid(std::string_view suffix, std::string_view rule)
{
    if (suffix.empty())
        return {};
    BoundedGrid grid;
    switch (suffix.front()) {
    case 'T':
    case 't':
        grid.Kind = BoundedGrid::Shape::Torus;
        break;
    case 'P':
    case 'p':
        grid.Kind = BoundedGrid::Shape::Plane;
        break;
    case 'K':
    case 'k':
        grid.Kind = BoundedGrid::Shape::KleinBottle;
        break;
    case 'C':
    case 'c':
        grid.Kind = BoundedGrid::Shape::CrossSurface;
        break;
    case 'S':
    case 's':
        grid.Kind = BoundedGrid::Shape::Sphere;
        break;
    default:
        Unreadable(rule, "a grid reads :T100,80 (a torus) or :P100,80 (a plane).");
    }
    std::string_view rest = suffix.substr(1);
    if (rest.empty() || (rest.front() != ',' && !Digit(rest.front())))
        Unreadable(rule, "a grid reads :T100,80 (a torus) or :P100,80 (a plane).");
    const Side across = ReadSide(rest, rule);
    Side down{across.Size};   // ":T50" is a square
    if (!rest.empty() && rest.front() == ',') {
        rest.remove_prefix(1);
        if (!rest.empty())
            down = ReadSide(rest, rule);
    }
    if (!rest.empty())
        Unreadable(rule, "a grid reads :T100,80 (a torus) or :P100,80 (a plane).");
    grid.Width = across.Size;
    grid.Height = down.Size;
    grid.ShiftAcross = across.Shift;
    grid.ShiftDown = down.Shift;
    grid.TwistAcross = across.Twisted;
    CheckJoins(grid, down.Twisted, rule);
    return grid;
}

GridCell JoinedCell(const BoundedGrid& grid, std::int64_t column, std::int64_t row)
{
    const std::int64_t width = grid.Width, height = grid.Height;
    if (grid.Kind == BoundedGrid::Shape::Sphere) {
        // The top edge meets the left one and the right edge the bottom one; a corner cell
        // beyond the grid shows the grid's corner cell.
        const bool west = column < 0, east = column >= width, north = row < 0, south = row >= height;
        if ((west || east) && (north || south))
            return {west ? 0 : width - 1, north ? 0 : height - 1};
        if (west)
            return {row, 0};
        if (east)
            return {row, height - 1};
        if (north)
            return {0, column};
        if (south)
            return {width - 1, column};
        return {column, row};
    }
    // Across the left or right edge first, then across the top or bottom one, so that a corner
    // cell is taken over both joins.
    const bool klein = grid.Kind == BoundedGrid::Shape::KleinBottle;
    const bool cross = grid.Kind == BoundedGrid::Shape::CrossSurface;
    if (column < 0 || column >= width) {
        const bool west = column < 0;
        column = Modulo(column, width);
        if (cross || (klein && !grid.TwistAcross))
            row = height - 1 - row + grid.ShiftDown;
        else if (grid.Kind == BoundedGrid::Shape::Torus)
            row += west ? -grid.ShiftDown : grid.ShiftDown;
    }
    if (row < 0 || row >= height) {
        const bool north = row < 0;
        row = Modulo(row, height);
        if (cross || (klein && grid.TwistAcross))
            column = Modulo(width - 1 - column + grid.ShiftAcross, width);
        else if (grid.Kind == BoundedGrid::Shape::Torus)
            column = Modulo(column + (north ? -grid.ShiftAcross : grid.ShiftAcross), width);
    }
    return {column, row};
}

BoundedGrid SizelessAsUnbounded(const BoundedGrid& grid)
{
    return grid.Width == 0 && grid.Height == 0 ? BoundedGrid{} : grid;
}

GridPlace PatternPlace(const BoundedGrid& grid, std::int64_t width, std::int64_t height)
{
    const GridPlace centred{static_cast<std::int32_t>(-(width / 2)), static_cast<std::int32_t>(-(height / 2))};
    const bool fits = (grid.Width == 0 || width <= grid.Width) && (grid.Height == 0 || height <= grid.Height);
    if (!grid.Bounded() || fits)
        return centred;
    return {grid.Width == 0 ? centred.X : grid.Left(), grid.Height == 0 ? centred.Y : grid.Top()};
}

std::string BoundedGridText(const BoundedGrid& grid)
{
    const auto side = [](std::uint32_t size, bool twisted, std::int32_t shift) {
        std::string text = std::to_string(size) + (twisted ? "*" : "");
        if (shift != 0)
            text += (shift > 0 ? "+" : "") + std::to_string(shift);
        return text;
    };
    const bool klein = grid.Kind == BoundedGrid::Shape::KleinBottle;
    const std::string across = side(grid.Width, klein && grid.TwistAcross, grid.ShiftAcross);
    const std::string down = "," + side(grid.Height, klein && !grid.TwistAcross, grid.ShiftDown);
    switch (grid.Kind) {
    case BoundedGrid::Shape::Unbounded:
        return {};
    case BoundedGrid::Shape::Plane:
        return ":P" + across + down;
    case BoundedGrid::Shape::Torus:
        return ":T" + across + down;
    case BoundedGrid::Shape::KleinBottle:
        return ":K" + across + down;
    case BoundedGrid::Shape::CrossSurface:
        return ":C" + across + down;
    case BoundedGrid::Shape::Sphere:
        return ":S" + across;
    }
    return {};
}

}  // namespace life
