#pragma once
// The scratch folder emptied on a thread of its own, so that a Close or an exit need not wait for
// the deletion of a long document's chunk files. The emptying holds the folder's lock as its own
// until the folder is empty: an Open of this process or of another program meets the lock and
// waits, so that no chunk file of the next document is written among the ones going.

#include "document/ScratchFolderGuard.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Started, waited for and collected on one thread, the window's.
class TScratchEmptying {
public:
    TScratchEmptying() = default;
    // Waits for an emptying under way to end.
    ~TScratchEmptying();
    TScratchEmptying(const TScratchEmptying&) = delete;
    TScratchEmptying& operator=(const TScratchEmptying&) = delete;

    // Takes the scratch folder's lock, waiting for another program as every lock does, and
    // empties the folder on a thread as EmptyScratchFolder does; `ended` is then called on that
    // thread, once the lock is let go of. What the start has to say (another program holds the
    // folder) is given at once; an unfit folder is left alone without a word. While an emptying
    // is under way nothing is started: nothing is written into the folder until it has ended, so
    // it empties what a second one would.
    TEmptyOutcome Start(const std::optional<TFileIdentity>& collection, std::function<void()> ended = {});
    // Whether an emptying was started whose outcome has not been collected.
    bool Running() const;
    // The entries it has deleted so far.
    std::uint64_t Deleted() const { return FDeleted.load(std::memory_order_relaxed); }
    // Waits up to `wait` for it to end; whether it has (or none runs).
    bool WaitFor(std::chrono::milliseconds wait);
    void Wait();
    // Once it has ended, its outcome, collected once; nothing while it runs or when none runs.
    std::optional<TEmptyOutcome> Collect();

private:
    mutable std::mutex FMutex;
    std::condition_variable FEndedSignal;
    bool FStarted = false;
    bool FEnded = false;
    TEmptyOutcome FOutcome;
    std::atomic<std::uint64_t> FDeleted{0};
    std::thread FThread;
};

// The process's one emptying of its scratch folder.
TScratchEmptying& ScratchEmptying();
