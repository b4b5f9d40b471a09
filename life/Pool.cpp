#include "life/Pool.h"

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace life {

namespace {

// The nice value of the threads that advance what is not urgent: a little below the normal 0.
constexpr int UnhurriedNice = 5;

}  // namespace

Pool& Pool::Shared()
{
    // Asking for the number of cores reads a system file: once for the process.
    static Pool pool(std::max(2u, std::thread::hardware_concurrency()) - 1);
    return pool;
}

Pool::Pool(unsigned threads)
{
    // Of two threads or more, the first is kept for urgent tasks.
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        threads_.emplace_back([this, kept = i == 0 && threads > 1] { Serve(kept); });
}

Pool::~Pool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    wakeKept_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void Pool::Post(Task task, const std::atomic<bool>* urgent)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({std::move(task), urgent});
    }
    wake_.notify_one();
    if (urgent && urgent->load(std::memory_order_relaxed))
        wakeKept_.notify_one();
}

void Pool::Share(TRound& round)
{
    while (true) {
        const std::size_t first = round.Next.fetch_add(round.Chunk, std::memory_order_relaxed);
        if (first >= round.Count)
            return;
        (*round.Work)(first, std::min(first + round.Chunk, round.Count));
    }
}

// A round that still wants a helper and has ranges left; under the mutex.
Pool::TRound* Pool::OpenRound()
{
    for (TRound* round : rounds_)
        if (round->Seats > 0 && round->Next.load(std::memory_order_relaxed) < round->Count)
            return round;
    return nullptr;
}

void Pool::Run(std::size_t count, std::size_t chunk, unsigned helpers, const Job& job)
{
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t ranges = (count + chunk - 1) / chunk;
    TRound round;
    round.Work = &job;
    round.Count = count;
    round.Chunk = chunk;
    // Helpers are asked for only among the threads asleep, never more than there are ranges
    // besides the caller's first.
    unsigned seats = 0;
    {
        const std::lock_guard lock(mutex_);
        seats = static_cast<unsigned>(std::min<std::size_t>({helpers, asleep_, ranges > 0 ? ranges - 1 : 0}));
        round.Seats = seats;
        if (seats > 0)
            rounds_.push_back(&round);
    }
    for (unsigned i = 0; i < seats; ++i)
        wake_.notify_one();
    if (seats > 0)
        wakeKept_.notify_one();
    Share(round);
    if (seats == 0)
        return;
    // Every range is taken: no helper joins any more, and those inside finish theirs.
    std::unique_lock lock(mutex_);
    rounds_.erase(std::find(rounds_.begin(), rounds_.end(), &round));
    round.Left.wait(lock, [&] { return round.Inside == 0; });
}

// A thread's life: urgent tasks first, then a step's ranges, then, unless it is kept for urgent
// tasks, the other tasks in their order; asleep while there is nothing it may do.
void Pool::Serve(bool kept)
{
    // The threads that advance what is not urgent yield the processor to every other thread of
    // normal priority, the window's among them: a busy machine slows them down first.
    if (!kept)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), UnhurriedNice);
    std::unique_lock lock(mutex_);
    while (true) {
        auto next = std::find_if(queue_.begin(), queue_.end(), [](const TQueued& queued) {
            return queued.Urgent && queued.Urgent->load(std::memory_order_relaxed);
        });
        const bool urgent = next != queue_.end();
        TRound* round = urgent ? nullptr : OpenRound();
        if (round) {
            --round->Seats;
            ++round->Inside;
            lock.unlock();
            Share(*round);
            lock.lock();
            if (--round->Inside == 0)
                round->Left.notify_all();
            continue;
        }
        if (!urgent && !kept)
            next = queue_.begin();
        if (next != queue_.end()) {
            Task task = std::move(next->Work);
            queue_.erase(next);
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            continue;
        }
        // Stopping, the kept thread leaves what is queued to the others.
        if (stopping_)
            return;
        ++asleep_;
        (kept ? wakeKept_ : wake_).wait(lock);
        --asleep_;
    }
}

}  // namespace life
