#pragma once
// Spaceships: whether a small group of cells alone on the plane is one (it comes back to its own
// shape somewhere else), the common ones of Life by name, and speeds as the literature writes
// them.

#include "life/CellHash.h"
#include "life/Rule.h"
#include "life/Universe.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace life {

struct Spaceship {
    std::uint64_t Period = 0;
    std::int64_t Dx = 0;    // displacement per period
    std::int64_t Dy = 0;
    // Phases[j]: the hash of the ship j generations on, with its starting box's corner at (0, 0).
    std::vector<CellHash> Phases;
    std::string Name;       // "glider", or its speed ("c/3 orthogonal spaceship") when it has none
};

// Checks groups of cells under one rule, remembering each shape it has seen.
class SpaceshipCheck {
public:
    // Ships of up to this period and population are recognised.
    static constexpr std::uint64_t MaxPeriod = 64;
    static constexpr std::size_t MaxPopulation = 256;

    explicit SpaceshipCheck(const Rule& rule);
    ~SpaceshipCheck();

    // The ship that the cells (in the universe's order) are in this phase, or null when they are
    // none: they die, grow, stay where they are, or take longer than MaxPeriod to come back.
    const Spaceship* Of(std::span<const Cell> cells);
    // The same for cells of a shape checked before; for a new shape, whether it is one is not
    // known yet and Known is false.
    struct Answer {
        bool Known = false;
        const Spaceship* Ship = nullptr;
    };
    Answer Recall(std::span<const Cell> cells) const;

private:
    struct Seen {
        std::vector<Cell> Shape;   // with its box's corner at (0, 0)
        std::unique_ptr<Spaceship> Ship;
    };

    std::unique_ptr<Spaceship> Run(const std::vector<Cell>& shape);
    const Seen* Find(const std::vector<Cell>& shape, std::uint64_t key) const;

    Rule rule_;
    std::unique_ptr<Universe> universe_;
    std::unordered_multimap<std::uint64_t, Seen> seen_;
};

// The speed of a displacement of (dx, dy) every `period` generations as LifeWiki writes it: the
// fraction reduced, "c" for one cell a generation, a numerator of 1 left out, and the direction:
// "c/4 diagonal", "c/2 orthogonal", "2c/5 orthogonal", "(2,1)c/6 oblique", "c orthogonal".
// Empty for no displacement.
std::string SpeedText(std::int64_t dx, std::int64_t dy, std::uint64_t period);

// The name of a Life spaceship of this shape in any phase and orientation: "glider",
// "lightweight spaceship", "middleweight spaceship", "heavyweight spaceship"; empty for any other.
std::string SpaceshipName(std::span<const Cell> cells);

}  // namespace life
