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
    case 'C':
    case 'c':
    case 'S':
    case 's':
        Unreadable(rule, "only a torus (T) or a plane (P) is run, as in :T100,80.");
    default:
        Unreadable(rule, "write it as :T100,80 (a torus) or :P100,80 (a plane).");
    }
    std::string_view rest = suffix.substr(1);
    if (rest.empty() || (rest.front() != ',' && (rest.front() < '0' || rest.front() > '9')))
        Unreadable(rule, "write it as :T100,80 (a torus) or :P100,80 (a plane).");
    grid.Width = Size(rest);
    grid.Height = grid.Width;
    if (!rest.empty() && rest.front() == ',') {
        rest.remove_prefix(1);
        if (!rest.empty())
            grid.Height = Size(rest);
    }
    if (!rest.empty()) {
        if (rest.front() == '+' || rest.front() == '-' || rest.front() == '*')
            Unreadable(rule, "grids with shifted or twisted edges are not run.");
        Unreadable(rule, "write it as :T100,80 (a torus) or :P100,80 (a plane).");
    }
    return grid;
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
    if (!grid.Bounded())
        return {};
    return std::string(grid.Kind == BoundedGrid::Shape::Torus ? ":T" : ":P") + std::to_string(grid.Width) + "," +
           std::to_string(grid.Height);
}

}  // namespace life
