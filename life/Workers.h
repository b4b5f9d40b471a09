#pragma once
// Helper threads that share one step's tiles with the thread that steps. They start once, and
// between steps they first watch for the next one for a short while and only then sleep: a
// running pattern's next step comes within some tens of microseconds, sooner than a sleeping
// thread is woken. For the same reason the stepping thread watches for the last range to be done
// instead of sleeping. It waits only for ranges that a helper has taken, never for a helper that
// is still asleep or has no processor, so a busy machine slows a step down to one thread's pace
// at worst. A step never pays for starting a thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace life {

class Workers {
public:
    using Job = std::function<void(std::size_t, std::size_t)>;

    // `threads` counts the calling thread too: threads - 1 helpers start here.
    explicit Workers(unsigned threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(helpers_.size()) + 1; }

    // Calls job(first, last) for consecutive ranges of at most `chunk` of the items 0 to
    // count - 1 (fewer than 2^32), on the helpers and the calling thread; returns when every
    // range is done. The job must not throw.
    void Run(std::size_t count, std::size_t chunk, const Job& job);

private:
    void Help();
    void Work(std::uint64_t round, const Job& job, std::size_t count, std::size_t chunk);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> helpers_;
    // The round under way and what it does; written under the mutex.
    std::atomic<std::uint64_t> round_{0};
    const Job* job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t chunk_ = 1;
    bool stopping_ = false;
    // The next item to hand out, with the round's number in the upper half, so that a helper
    // that comes late to a finished round can take nothing of the next one.
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::size_t> done_{0};   // items of the round done
};

// Runs job(first, last) as Workers::Run does on the helpers that every universe of the process
// shares for steps of `threads` threads, made at the first such step; true once every range is
// done. When another universe's step holds those helpers it runs nothing and gives false, and
// the caller steps alone: the process keeps one set of helpers, however many universes step.
bool RunOnSharedWorkers(unsigned threads, std::size_t count, std::size_t chunk, const Workers::Job& job);

}  // namespace life
