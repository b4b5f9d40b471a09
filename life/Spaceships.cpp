// Spaceship checks by running the cells alone in a universe of their own, the names of Life's
// common ships, and the literature's way of writing speeds.

#include "life/Spaceships.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <string_view>

namespace life {

namespace {

bool RowOrder(const Cell& a, const Cell& b)
{
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

// The cells moved so that their box's corner is (0, 0), in row order.
std::vector<Cell> Normalised(std::vector<Cell> cells)
{
    if (cells.empty())
        return cells;
    std::int32_t left = cells[0].X, top = cells[0].Y;
    for (const Cell& cell : cells) {
        left = std::min(left, cell.X);
        top = std::min(top, cell.Y);
    }
    for (Cell& cell : cells)
        cell = {cell.X - left, cell.Y - top};
    std::sort(cells.begin(), cells.end(), RowOrder);
    return cells;
}

struct NamedShape {
    std::vector<Cell> Shape;
    std::string_view Name;
};

// Every phase of Life's common ships in all eight orientations, by the hash of its shape.
const std::unordered_multimap<std::uint64_t, NamedShape>& NamedShapes()
{
    struct Picture {
        std::string_view Name;
        std::array<std::string_view, 5> Rows;
    };
    static const Picture pictures[] = {
        {"glider", {".O.", "..O", "OOO"}},
        {"lightweight spaceship", {".O..O", "O....", "O...O", "OOOO."}},
        {"middleweight spaceship", {"...O..", ".O...O", "O.....", "O....O", "OOOOO."}},
        {"heavyweight spaceship", {"...OO..", ".O....O", "O......", "O.....O", "OOOOOO."}},
    };
    static const auto shapes = [] {
        std::unordered_multimap<std::uint64_t, NamedShape> shapes;
        Universe universe;
        universe.SetThreadCount(1);
        for (const Picture& picture : pictures) {
            std::vector<Cell> cells;
            for (std::size_t y = 0; y < picture.Rows.size(); ++y)
                for (std::size_t x = 0; x < picture.Rows[y].size(); ++x)
                    if (picture.Rows[y][x] == 'O')
                        cells.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
            universe.Load(cells);
            // All four ships have period 4.
            for (int phase = 0; phase < 4; ++phase, universe.Step()) {
                const std::vector<Cell> live = universe.LiveCells();
                for (int orientation = 0; orientation < 8; ++orientation) {
                    std::vector<Cell> turned;
                    for (const Cell& cell : live) {
                        std::int32_t x = orientation & 1 ? -cell.X : cell.X;
                        std::int32_t y = orientation & 2 ? -cell.Y : cell.Y;
                        if (orientation & 4)
                            std::swap(x, y);
                        turned.push_back({x, y});
                    }
                    std::vector<Cell> shape = Normalised(std::move(turned));
                    const std::uint64_t key = CellHash::Of(shape).Value();
                    shapes.emplace(key, NamedShape{std::move(shape), picture.Name});
                }
            }
        }
        return shapes;
    }();
    return shapes;
}

std::string Fraction(std::uint64_t cells, std::uint64_t period)
{
    const std::uint64_t common = std::gcd(cells, period);
    cells /= common;
    period /= common;
    std::string text = cells == 1 ? "c" : std::to_string(cells) + "c";
    if (period != 1)
        text += "/" + std::to_string(period);
    return text;
}

}  // namespace

SpaceshipCheck::SpaceshipCheck(const Rule& rule)
    : rule_(rule)
{
}

SpaceshipCheck::~SpaceshipCheck() = default;

const SpaceshipCheck::Seen* SpaceshipCheck::Find(const std::vector<Cell>& shape, std::uint64_t key) const
{
    const auto [first, last] = seen_.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second.Shape == shape)
            return &it->second;
    return nullptr;
}

SpaceshipCheck::Answer SpaceshipCheck::Recall(std::span<const Cell> cells) const
{
    if (cells.empty() || cells.size() > MaxPopulation)
        return {true, nullptr};
    const std::vector<Cell> shape = Normalised({cells.begin(), cells.end()});
    const Seen* seen = Find(shape, CellHash::Of(shape).Value());
    return seen ? Answer{true, seen->Ship.get()} : Answer{};
}

const Spaceship* SpaceshipCheck::Of(std::span<const Cell> cells)
{
    if (cells.empty() || cells.size() > MaxPopulation)
        return nullptr;
    std::vector<Cell> shape = Normalised({cells.begin(), cells.end()});
    const std::uint64_t key = CellHash::Of(shape).Value();
    if (const Seen* seen = Find(shape, key))
        return seen->Ship.get();
    std::unique_ptr<Spaceship> ship = Run(shape);
    const Spaceship* found = ship.get();
    seen_.emplace(key, Seen{std::move(shape), std::move(ship)});
    return found;
}

// The shape alone for up to MaxPeriod generations, until it comes back to itself. A box grown
// well past the shape's own means it is no ship, and so does coming back to a later generation
// than the first: the shape then leads into a cycle that it is not part of.
std::unique_ptr<Spaceship> SpaceshipCheck::Run(const std::vector<Cell>& shape)
{
    if (!universe_) {
        universe_ = std::make_unique<Universe>();
        universe_->SetThreadCount(1);
        universe_->SetRule(rule_);
    }
    universe_->Load(shape);
    const Rect start = universe_->BoundingBox();
    const std::int64_t reach = 2 * std::max(start.Width, start.Height) + 8;
    const CellHash startHash = CellHash::Of(shape);
    std::vector<CellHash> shapes{startHash};   // each generation's, relative to its box's corner
    std::vector<Cell> corners{Cell{}};
    for (std::uint64_t generation = 1; generation <= MaxPeriod; ++generation) {
        universe_->Step();
        const Rect box = universe_->BoundingBox();
        if (box.Width == 0 || box.Width > reach || box.Height > reach)
            return nullptr;
        const std::vector<Cell> live = universe_->LiveCells();
        const Cell corner{box.Left, box.Top};
        const CellHash hash = CellHash::Of(live, corner);
        if (hash == startHash && Normalised(live) == shape) {
            if (box.Left == 0 && box.Top == 0)
                return nullptr;
            auto ship = std::make_unique<Spaceship>();
            ship->Period = generation;
            ship->Dx = box.Left;
            ship->Dy = box.Top;
            for (std::size_t phase = 0; phase < shapes.size(); ++phase)
                ship->Phases.push_back(shapes[phase].Shifted(corners[phase].X, corners[phase].Y));
            ship->Name = SpaceshipName(shape);
            if (ship->Name.empty())
                ship->Name = SpeedText(ship->Dx, ship->Dy, ship->Period) + " spaceship";
            return ship;
        }
        if (std::find(shapes.begin() + 1, shapes.end(), hash) != shapes.end())
            return nullptr;
        shapes.push_back(hash);
        corners.push_back(corner);
    }
    return nullptr;
}

std::string SpeedText(std::int64_t dx, std::int64_t dy, std::uint64_t period)
{
    std::uint64_t a = static_cast<std::uint64_t>(std::llabs(dx));
    std::uint64_t b = static_cast<std::uint64_t>(std::llabs(dy));
    if (a < b)
        std::swap(a, b);
    if (a == 0 || period == 0)
        return {};
    if (b == 0)
        return Fraction(a, period) + " orthogonal";
    if (a == b)
        return Fraction(a, period) + " diagonal";
    const std::uint64_t common = std::gcd(std::gcd(a, b), period);
    return "(" + std::to_string(a / common) + "," + std::to_string(b / common) + ")" +
           (period == common ? "c" : "c/" + std::to_string(period / common)) + " oblique";
}

std::string SpaceshipName(std::span<const Cell> cells)
{
    const std::vector<Cell> shape = Normalised({cells.begin(), cells.end()});
    const auto [first, last] = NamedShapes().equal_range(CellHash::Of(shape).Value());
    for (auto it = first; it != last; ++it)
        if (it->second.Shape == shape)
            return std::string(it->second.Name);
    return {};
}

}  // namespace life
