#pragma once
// A puffer's front: the cells within a few cells of the side of the box that the puffer moves
// towards. A puffer never comes round again as a whole, since its debris piles up, but its
// front does, moved; the watch looks for that on all four sides of each generation. That gives
// the period of the puffer's engine. The puffer's own period, after which it is itself again
// with its debris, is a multiple of it: the first multiple after which a deeper front, reaching
// back over two periods' debris, comes back too (Puffer 1's engine has period 32, the puffer
// 128). Debris that is still settling there is waited for.

#include "life/Spaceships.h"
#include "life/Universe.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace life {

class FrontWatch {
public:
    // A front is the cells within this many columns (rows) of its side of the box. It must come
    // back for Span generations at least, and twice, before it is taken for a puffer's: what
    // a slow puffer leaves behind may stay in its front for a while, passing for part of it.
    static constexpr std::int64_t Depth = 8;
    static constexpr std::uint64_t Span = 64;
    // The longest puffer period looked for; past it the deeper front is tried again from a later
    // generation, Retries times, before the engine's period is taken for the puffer's.
    static constexpr std::uint64_t MaxPeriod = 1024;
    // The least depth of the deeper fronts, so that a short period cannot pass for the puffer's
    // while its front still holds only the engine and the newest debris.
    static constexpr std::int64_t DebrisDepth = 64;
    static constexpr int Retries = 4;

    struct Puffer {
        std::uint64_t Period = 0;
        std::int64_t Dx = 0;
        std::int64_t Dy = 0;
    };

    // Generation t of the run: its cells in row order and their box. Finds the engine when a
    // front has come back moved towards its side, cell for cell, every period for Span
    // generations and at least twice, while the cells behind it grew in number. A front that is
    // a spaceship by itself is one flying off (still too near to be taken out, or just leaving a
    // gun), never a puffer's. Returns the puffer once its own period is known.
    std::optional<Puffer> See(std::uint64_t t, std::span<const Cell> cells, const Rect& box, SpaceshipCheck& ships);

private:
    struct Seen {
        std::uint64_t Generation = 0;
        Cell Corner;
    };
    struct Candidate {
        std::uint64_t From = 0;
        std::uint64_t Period = 0;
        std::int64_t Dx = 0;
        std::int64_t Dy = 0;
        std::vector<Cell> Cells;     // the front at From
        std::uint64_t Behind = 0;    // the cells behind it at From
        std::uint64_t Returns = 0;
    };
    struct Side {
        std::unordered_map<std::uint64_t, Seen> Known;
        std::optional<Candidate> Waiting;
    };

    struct Engine {
        int Side = 0;
        std::uint64_t From = 0;   // the generation the deeper fronts are compared with
        std::uint64_t Period = 0;
        std::int64_t Dx = 0;
        std::int64_t Dy = 0;
        std::vector<Cell> Cells;  // generation From
        Rect Box;
        int Tries = 1;
    };

    std::optional<Puffer> Debris(std::uint64_t t, std::span<const Cell> cells, const Rect& box);

    Side sides_[4];   // west, north, east, south
    std::optional<Engine> engine_;
    std::vector<Cell> before_;
    std::vector<Cell> front_;
};

}  // namespace life
