#pragma once
// The scratch folder as a place that is safe to write into and to empty: a real folder (never a
// symbolic link to one) that no other user can change, in a folder no other user can change,
// and that one Gridscribe at a time works in. The folder is opened once and then used only
// through that descriptor. An Open holds its lock while it splits and loads; Close and exit hold
// it while they empty.

#include "document/ChunkFiles.h"
#include "document/CollectionCheck.h"
#include "platform/FileDescriptor.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The scratch folder cannot be used: missing, not a real folder, open to other users, or no
// program folder to find it in. The message says which.
struct EScratchFolderUnfit : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Another program holds the scratch folder's lock and did not let go of it in time.
struct EScratchFolderBusy : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the program says when it has no program folder, and so no scratch folder.
extern const char* const kNoProgramFolder;

// The file in the scratch folder that its lock is taken on. Only those who may write to the
// folder may open it at all, so nobody else can hold the lock; emptying the folder keeps it.
extern const char* const kLockFileName;

// How a lock is held. Shared: a lock this process already holds on the same folder is shared,
// not waited for, and later locks taken here share this one. Own: taken as if by another
// program, so that nothing else in this process works in the folder while it is held, and
// let go of on any thread.
enum class TLockHolding { Shared, Own };

class TScratchFolderLock {
public:
    // Opens the scratch folder (ScratchFolder()) from the folder that holds it, without
    // following a link in its place, checks both, and takes the lock, waiting up to
    // kWaitMilliseconds for another program holding it.
    static constexpr int kWaitMilliseconds = 5000;
    TScratchFolderLock();
    // The same for the folder at `path`.
    explicit TScratchFolderLock(std::string path, TLockHolding holding = TLockHolding::Shared);
    ~TScratchFolderLock();
    TScratchFolderLock(TScratchFolderLock&& other) noexcept = default;
    TScratchFolderLock(const TScratchFolderLock&) = delete;
    TScratchFolderLock& operator=(const TScratchFolderLock&) = delete;
    TScratchFolderLock& operator=(TScratchFolderLock&&) = delete;

    const std::string& Path() const { return FPath; }
    const TFileIdentity& Identity() const { return FIdentity; }
    // The folder as it was opened and checked; everything done in it goes through this.
    int Descriptor() const { return FFolder.Get(); }
    TChunkFolder Folder() const { return {FFolder.Get(), FPath}; }

private:
    std::string FPath;
    TFileIdentity FIdentity;
    TFileDescriptor FFolder;
    TFileDescriptor FLockFile;   // holds the lock; none when the lock was already held here
    bool FShared = true;
};

// The scratch folder made ready for an Open of `collection`, and the collection as it was
// checked: an ordinary file that does not lie in the scratch folder, open for the split to read;
// the folder fit and locked, and the chunk files an earlier run left there gone. Throws with a
// message, before anything is written; the lock is kept by the caller until the views are made.
struct TScratchClaim {
    TScratchFolderLock Scratch;
    TCheckedCollection Collection;
};
TScratchClaim ClaimScratchFolder(const std::string& collection);

// What emptying the scratch folder left to say; nothing when it went as it should (or there was
// no fit folder to empty, which is left alone without a word).
struct TEmptyOutcome {
    // Another Gridscribe holds the folder: nothing was deleted.
    std::optional<std::string> Busy;
    // Entries that could not be deleted stay: how many, the first, and why.
    std::optional<std::string> Kept;
    // The open collection was met in the folder, by another way in, and left there.
    std::optional<std::string> CollectionKept;
};

// Empties the scratch folder, keeping the folder and its lock file, under its lock. The file
// `collection` (the open document's) stays wherever the delete meets it.
TEmptyOutcome EmptyScratchFolder(const std::optional<TFileIdentity>& collection);

// The scratch folder's lock taken for emptying it: nothing when the folder is unfit (left alone
// without a word) or held by another program past the wait, which `outcome` then says.
std::optional<TScratchFolderLock> LockForEmptying(TLockHolding holding, TEmptyOutcome& outcome);

// Empties the folder `scratch` holds as EmptyScratchFolder does, counting the entries deleted
// into `deleted` when one is given; the outcome says what stays.
TEmptyOutcome EmptyLockedFolder(const TScratchFolderLock& scratch, const std::optional<TFileIdentity>& collection,
                                std::atomic<std::uint64_t>* deleted = nullptr);
