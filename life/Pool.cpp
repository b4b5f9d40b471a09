#include "life/Pool.h"

#include <algorithm>

namespace life {

Pool& Pool::Shared()
{
    // Asking for the number of cores reads a system file: once for the process.
    static Pool pool(std::max(2u, std::thread::hardware_concurrency()) - 1);
    return pool;
}

Pool::Pool(unsigned threads)
{
    for (unsigned i = 0; i < std::max(1u, threads); ++i)
        threads_.emplace_back([this] { Serve(); });
}

Pool::~Pool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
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
    Share(round);
    if (seats == 0)
        return;
    // Every range is taken: no helper joins any more, and those inside finish theirs.
    std::unique_lock lock(mutex_);
    rounds_.erase(std::find(rounds_.begin(), rounds_.end(), &round));
    round.Left.wait(lock, [&] { return round.Inside == 0; });
}

// A thread's life: urgent tasks first, then a step's ranges, then the other tasks in their
// order; asleep while there is none.
void Pool::Serve()
{
    std::unique_lock lock(mutex_);
    while (true) {
        auto next = std::find_if(queue_.begin(), queue_.end(), [](const TQueued& queued) {
            return queued.Urgent && queued.Urgent->load(std::memory_order_relaxed);
        });
        TRound* round = next == queue_.end() ? OpenRound() : nullptr;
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
        if (next == queue_.end())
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
        if (stopping_)
            return;
        ++asleep_;
        wake_.wait(lock);
        --asleep_;
    }
}

}  // namespace life
