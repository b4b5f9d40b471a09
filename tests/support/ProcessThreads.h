#pragma once
// How many threads the process has now, as the system counts them; 0 when it cannot tell.

#include <fstream>
#include <string>

inline int ThreadCount()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return 0;
}
