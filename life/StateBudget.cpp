#include "life/StateBudget.h"

#include "life/Universe.h"

namespace life {

void CheckBudget(std::size_t bytes, std::size_t budget)
{
    if (bytes > budget)
        throw PatternTooLarge("The pattern has grown too large: it needs " + BytesText(bytes) + ", more than the " +
                              BytesText(budget) + " of memory it may use.");
}

void TooLargeForPlane()
{
    throw PatternTooLarge("The pattern has grown too large: it has reached the edge of the plane.");
}

}  // namespace life
