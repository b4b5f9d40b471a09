#pragma once
// Helper threads that share one step's tiles with the thread that steps. They start once, and
// between steps they first watch for the next one for a short while and only then sleep: a
// running pattern's next step comes within some tens of microseconds, sooner than a sleeping
// thread is woken. For the same reason the stepping thread watches for the helpers to finish
// instead of sleeping. A step never pays for starting a thread.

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
    // `threads` counts the calling thread too: threads - 1 helpers start here.
    explicit Workers(unsigned threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(helpers_.size()) + 1; }

    // Calls job(first, last) for consecutive ranges of at most `chunk` of the items 0 to
    // count - 1, on the helpers and the calling thread; returns when every range is done. The job
    // must not throw.
    void Run(std::size_t count, std::size_t chunk, const std::function<void(std::size_t, std::size_t)>& job);

private:
    void Help();
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> helpers_;
    const std::function<void(std::size_t, std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t chunk_ = 1;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::uint64_t> round_{0};
    std::atomic<unsigned> busy_{0};   // helpers not yet done with the round
    bool stopping_ = false;
};

}  // namespace life
