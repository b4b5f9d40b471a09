#include "life/Workers.h"

#include <emmintrin.h>

#include <chrono>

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

void Workers::Work()
{
    while (true) {
        const std::size_t first = next_.fetch_add(chunk_, std::memory_order_relaxed);
        if (first >= count_)
            return;
        (*job_)(first, first + chunk_ < count_ ? first + chunk_ : count_);
    }
}

void Workers::Run(std::size_t count, std::size_t chunk, const std::function<void(std::size_t, std::size_t)>& job)
{
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        count_ = count;
        chunk_ = chunk;
        next_.store(0, std::memory_order_relaxed);
        busy_.store(static_cast<unsigned>(helpers_.size()), std::memory_order_relaxed);
        round_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    Work();
    while (busy_.load(std::memory_order_acquire) != 0)
        _mm_pause();
}

void Workers::Help()
{
    std::uint64_t seen = 0;
    while (true) {
        const auto until = std::chrono::steady_clock::now() + WatchTime;
        while (round_.load(std::memory_order_relaxed) == seen && std::chrono::steady_clock::now() < until)
            _mm_pause();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_.load(std::memory_order_relaxed) != seen; });
            if (stopping_)
                return;
            seen = round_.load(std::memory_order_relaxed);
        }
        Work();
        busy_.fetch_sub(1, std::memory_order_release);
    }
}

}  // namespace life
