#include "document/ScratchEmptying.h"

#include <exception>
#include <string>
#include <utility>

TScratchEmptying::~TScratchEmptying()
{
    Wait();
    if (FThread.joinable())
        FThread.join();
}

TEmptyOutcome TScratchEmptying::Start(const std::optional<TFileIdentity>& collection, std::function<void()> ended)
{
    TEmptyOutcome outcome;
    if (Running())
        return outcome;
    std::optional<TScratchFolderLock> scratch = LockForEmptying(TLockHolding::Own, outcome);
    if (!scratch)
        return outcome;
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStarted = true;
        FEnded = false;
        FOutcome = {};
    }
    FDeleted = 0;
    FThread = std::thread([this, scratch = std::move(*scratch), collection, ended = std::move(ended)]() mutable {
        TEmptyOutcome emptied;
        try {
            emptied = EmptyLockedFolder(scratch, collection, &FDeleted);
        } catch (const std::exception& error) {
            emptied.Kept = "Gridscribe could not empty its scratch folder " + scratch.Path() + ": " + error.what();
        }
        // The lock is let go of before anyone hears of the end, so that a waiting Open can take it.
        { const TScratchFolderLock done = std::move(scratch); }
        // Called before the end is marked, so that whoever waits for the end outlives the call.
        if (ended)
            ended();
        const std::lock_guard<std::mutex> lock(FMutex);
        FOutcome = std::move(emptied);
        FEnded = true;
        FEndedSignal.notify_all();
    });
    return outcome;
}

bool TScratchEmptying::Running() const
{
    const std::lock_guard<std::mutex> lock(FMutex);
    return FStarted;
}

bool TScratchEmptying::WaitFor(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(FMutex);
    return FEndedSignal.wait_for(lock, wait, [this] { return !FStarted || FEnded; });
}

void TScratchEmptying::Wait()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FEndedSignal.wait(lock, [this] { return !FStarted || FEnded; });
}

std::optional<TEmptyOutcome> TScratchEmptying::Collect()
{
    std::unique_lock<std::mutex> lock(FMutex);
    if (!FStarted || !FEnded)
        return std::nullopt;
    FStarted = false;
    TEmptyOutcome outcome = std::move(FOutcome);
    lock.unlock();
    FThread.join();
    return outcome;
}

TScratchEmptying& ScratchEmptying()
{
    static TScratchEmptying emptying;
    return emptying;
}
