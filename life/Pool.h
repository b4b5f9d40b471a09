#pragma once
// The threads that every universe of the process steps on: one pool of at most one thread fewer
// than the cores (the thread that shows the boards has the last one), each made when work first
// finds every thread made so far busy, and kept. It does two kinds of work.
//
// Tasks, such as a board's step, are queued and each runs on one thread. A task marked urgent
// when a thread comes free (a board in view) goes before all others; the others go in the order
// they came, so that what is out of view is advanced with what is left. Of two threads or more,
// one is kept for urgent tasks and never takes the others, whose threads run a little below the
// normal priority (a nice value of 5), so that on a busy machine the window and the urgent work
// go first.
//
// A large step's ranges are shared out by Run between the thread that steps and the pool's
// threads that have nothing else to do; with none free the step runs on its own thread alone.
//
// No thread spins: a thread with nothing to do sleeps on a condition variable until a task or
// a step's ranges come, and a step that waits for the ranges its helpers took sleeps as well.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace life {

class Pool {
public:
    using Task = std::function<void()>;
    using Job = std::function<void(std::size_t, std::size_t)>;

    // The process's pool.
    static Pool& Shared();

    // A pool of at most `threads` threads; none is made before there is work.
    explicit Pool(unsigned threads);
    // Runs the tasks still queued, then ends the threads.
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    unsigned Threads() const { return limit_; }

    // Queues `task` for one of the threads. `urgent`, when given, is read while the task waits:
    // a task whose flag is set goes before every task whose flag is not. The flag must stay alive
    // until the task has started. The task must not throw.
    void Post(Task task, const std::atomic<bool>* urgent = nullptr);

    // Calls job(first, last) for consecutive ranges of at most `chunk` of the items 0 to
    // count - 1, on the calling thread and on at most `helpers` of the pool's threads that are
    // free; returns when every range is done. The job must not throw.
    void Run(std::size_t count, std::size_t chunk, unsigned helpers, const Job& job);

private:
    struct TQueued {
        Task Work;
        const std::atomic<bool>* Urgent;
    };
    // A step's ranges while the step hands them out.
    struct TRound {
        const Job* Work;
        std::size_t Count;
        std::size_t Chunk;
        std::atomic<std::size_t> Next{0};
        unsigned Seats;        // helpers that may still join; under the mutex
        unsigned Inside = 0;   // helpers at work in it; under the mutex
        std::condition_variable Left;
    };

    void Serve(bool kept);
    void Spawn(bool kept);
    unsigned OthersLimit() const;
    static void Share(TRound& round);
    TRound* OpenRound();

    std::mutex mutex_;
    // The kept thread sleeps apart, so that a task it may not take never wakes it in place of
    // a thread that may.
    std::condition_variable wake_;
    std::condition_variable wakeKept_;
    std::deque<TQueued> queue_;
    std::vector<TRound*> rounds_;
    const unsigned limit_;
    // Made so far, under the mutex: whether the kept thread is, and how many others.
    bool kept_ = false;
    unsigned others_ = 0;
    // Asleep, under the mutex: all threads, and the kept one.
    unsigned asleep_ = 0;
    bool keptAsleep_ = false;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace life
