#include "life/Workers.h"

namespace life {

bool RunOnSharedWorkers(unsigned threads, std::size_t count, std::size_t chunk, const Pool::Job& job)
{
    Pool::Shared().Run(count, chunk, threads > 0 ? threads - 1 : 0, job);
    return true;
}

}  // namespace life
