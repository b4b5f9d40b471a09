#include "life/StateBudget.h"

#include "life/Universe.h"

#include <string>

namespace life {

namespace {

std::string Bytes(std::size_t bytes)
{
    if (bytes >= std::size_t{1} << 30)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= std::size_t{1} << 20)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes >> 10) + " KiB";
}

}  // namespace

void CheckBudget(std::size_t bytes, std::size_t budget)
{
    if (bytes > budget)
        throw PatternTooLarge("The pattern has grown too large: it needs " + Bytes(bytes) + ", more than the " +
                              Bytes(budget) + " of memory it may use.");
}

void TooLargeForPlane()
{
    throw PatternTooLarge("The pattern has grown too large: it has reached the edge of the plane.");
}

}  // namespace life
