#include "life/Workers.h"

namespace life {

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
        busy_ = static_cast<unsigned>(helpers_.size());
        ++round_;
    }
    wake_.notify_all();
    Work();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void Workers::Help()
{
    std::uint64_t seen = 0;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_)
                return;
            seen = round_;
        }
        Work();
        std::lock_guard lock(mutex_);
        if (--busy_ == 0)
            finished_.notify_one();
    }
}

}  // namespace life
