#pragma once
// The scratch folder as a place that is safe to write into and to empty: a real folder (never a
// symbolic link to one) that no other user can change, and that one Gridscribe at a time works
// in. An Open holds its lock while it splits and loads; Close and exit hold it while they empty.

#include <optional>
#include <stdexcept>
#include <string>

#include <sys/types.h>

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

class TScratchFolderLock {
public:
    // Opens the scratch folder (ScratchFolder()) without following a link in its place, checks
    // it, and takes its lock, waiting up to kWaitMilliseconds for another program holding it.
    // A lock this process already holds on the same folder is shared, not waited for.
    static constexpr int kWaitMilliseconds = 5000;
    TScratchFolderLock();
    // The same for the folder at `path`.
    explicit TScratchFolderLock(std::string path);
    ~TScratchFolderLock();
    TScratchFolderLock(TScratchFolderLock&& other) noexcept;
    TScratchFolderLock(const TScratchFolderLock&) = delete;
    TScratchFolderLock& operator=(const TScratchFolderLock&) = delete;
    TScratchFolderLock& operator=(TScratchFolderLock&&) = delete;

    const std::string& Path() const { return FPath; }
    dev_t Device() const { return FDevice; }
    ino_t Inode() const { return FInode; }

private:
    std::string FPath;
    dev_t FDevice = 0;
    ino_t FInode = 0;
    int FDescriptor = -1;   // the open folder; it holds the lock unless FShared
    bool FShared = false;   // the lock was already held by this process
};

// Made ready for an Open of `collection`: the collection is an ordinary file that does not lie in
// the scratch folder, the folder is fit and locked, and the chunk files an earlier run left there
// are gone. Throws with a message, before anything is written; the lock is kept by the caller
// until the views are made.
TScratchFolderLock ClaimScratchFolder(const std::string& collection);

// Empties the scratch folder, keeping the folder, under its lock. A folder that is missing or
// unfit is left alone without a word; one that another Gridscribe holds is left alone, and the
// message of EScratchFolderBusy is given back for the caller to show.
std::optional<std::string> EmptyScratchFolder();
