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
    : limit_(std::max(1u, threads))
{
}

Pool::~Pool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    wakeKept_.notify_all();
    // No thread is made once stopping is set, so the list stays as it is.
    for (std::thread& thread : threads_)
        thread.join();
}

// Of two threads or more, one is kept for urgent tasks: the others are one fewer.
unsigned Pool::OthersLimit() const
{
    return limit_ > 1 ? limit_ - 1 : 1;
}

// Under the mutex: one thread more, the kept one or another.
void Pool::Spawn(bool kept)
{
    if (stopping_)
        return;
    if (kept)
        kept_ = true;
    else
        ++others_;
    threads_.emplace_back([this, kept] { Serve(kept); });
}

void Pool::Post(Task task, const std::atomic<bool>* urgent)
{
    const bool now = urgent && urgent->load(std::memory_order_relaxed);
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({std::move(task), urgent});
        // Of two threads or more, the first one made for an urgent task is kept for them; the
        // others are made while the tasks waiting outnumber the threads asleep that may take them.
        const std::size_t takers = (asleep_ - (keptAsleep_ ? 1 : 0)) + (now && keptAsleep_ ? 1 : 0);
        if (now && limit_ > 1 && !kept_)
            Spawn(true);
        else if (queue_.size() > takers && others_ < OthersLimit())
            Spawn(false);
    }
    wake_.notify_one();
    if (now)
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
        seats = static_cast<unsigned>(
            std::min<std::size_t>({helpers, asleep_ + OthersLimit() - others_, ranges > 0 ? ranges - 1 : 0}));
        for (unsigned made = asleep_; made < seats; ++made)
            Spawn(false);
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
        keptAsleep_ = keptAsleep_ || kept;
        (kept ? wakeKept_ : wake_).wait(lock);
        keptAsleep_ = keptAsleep_ && !kept;
        --asleep_;
    }
}

}  // namespace life
