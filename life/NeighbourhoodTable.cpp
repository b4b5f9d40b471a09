#include "life/NeighbourhoodTable.h"

namespace life {

NeighbourhoodTable MakeNeighbourhoodTable(const Rule& rule)
{
    NeighbourhoodTable table{};
    for (unsigned n = 0; n < table.size(); ++n) {
        const bool alive = (n >> 4) & 1;
        const int neighbours = __builtin_popcount(n & ~(1u << 4));
        table[n] = static_cast<std::uint8_t>(((alive ? rule.Survival : rule.Birth) >> neighbours) & 1);
    }
    return table;
}

}  // namespace life
