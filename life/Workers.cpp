#include "life/Workers.h"

#include <chrono>
#include <map>
#include <memory>

namespace life {

namespace {

// How long a helper watches for the next step before it sleeps.
constexpr std::chrono::microseconds WatchTime{500};

}  // namespace

Workers::Workers(unsigned threads)
{
    for (unsigned i = 1; i < threads; ++i)
        helpers_.emplace_back([this] { Help(); });
}

Workers::~Workers()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
}

void Workers::Work(std::uint64_t round, const Job& job, std::size_t count, std::size_t chunk)
{
    const std::uint64_t tag = round & 0xFFFFFFFF;
    while (true) {
        std::uint64_t claim = next_.load(std::memory_order_relaxed);
        std::size_t first = 0;
        do {
            first = static_cast<std::size_t>(claim & 0xFFFFFFFF);
            if (claim >> 32 != tag || first >= count)
                return;
        } while (!next_.compare_exchange_weak(claim, claim + chunk, std::memory_order_relaxed));
        const std::size_t last = first + chunk < count ? first + chunk : count;
        job(first, last);
        done_.fetch_add(last - first, std::memory_order_release);
    }
}

void Workers::Run(std::size_t count, std::size_t chunk, const Job& job)
{
    std::uint64_t round = 0;
    {
        std::lock_guard lock(mutex_);
        round = round_.load(std::memory_order_relaxed) + 1;
        job_ = &job;
        count_ = count;
        chunk_ = chunk;
        done_.store(0, std::memory_order_relaxed);
        next_.store(round << 32, std::memory_order_relaxed);
        round_.store(round, std::memory_order_release);
    }
    wake_.notify_all();
    Work(round, job, count, chunk);
    while (done_.load(std::memory_order_acquire) != count)
        std::this_thread::yield();
}

void Workers::Help()
{
    std::uint64_t seen = 0;
    while (true) {
        const auto until = std::chrono::steady_clock::now() + WatchTime;
        while (round_.load(std::memory_order_relaxed) == seen && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        const Job* job = nullptr;
        std::size_t count = 0;
        std::size_t chunk = 1;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_.load(std::memory_order_relaxed) != seen; });
            if (stopping_)
                return;
            seen = round_.load(std::memory_order_relaxed);
            job = job_;
            count = count_;
            chunk = chunk_;
        }
        // The job stays alive while this round has ranges left: its thread waits for them.
        Work(seen, *job, count, chunk);
    }
}

bool RunOnSharedWorkers(unsigned threads, std::size_t count, std::size_t chunk, const Workers::Job& job)
{
    struct Shared {
        std::mutex use;
        std::unique_ptr<Workers> workers;
    };
    static std::mutex registry;
    static std::map<unsigned, Shared> pools;
    Shared* shared;
    {
        const std::lock_guard lock(registry);
        shared = &pools[threads];
    }
    const std::unique_lock lock(shared->use, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    if (!shared->workers)
        shared->workers = std::make_unique<Workers>(threads);
    shared->workers->Run(count, chunk, job);
    return true;
}

}  // namespace life
