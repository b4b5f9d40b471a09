#pragma once
// A large step's way onto the process's pool (Pool.h): its tiles are shared among the stepping
// thread and the pool's threads that are free, so every universe steps on the same threads.

#include "life/Pool.h"

#include <cstddef>

namespace life {

// Runs job(first, last) as Pool::Run does, on the calling thread and at most threads - 1 free
// threads of the shared pool. Gives true: every range is done when it returns, on the calling
// thread alone when no thread of the pool is free.
bool RunOnSharedWorkers(unsigned threads, std::size_t count, std::size_t chunk, const Pool::Job& job);

}  // namespace life
