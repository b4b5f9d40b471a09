#pragma once
// The recursive folder delete that empties the scratch folder.

#include "platform/FileDescriptor.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

// Deletes every entry of the folder at `path`, emptying and removing subfolders at any depth,
// and removes the folder itself when RemoveFolder is set. Symbolic links are removed, never
// followed, also one at `path` itself; a folder on another mount (another file system, or a
// second mount of one) is passed over and stays. The result reports the last entry handled;
// False when no real folder exists at path.
bool DeleteTree(const std::string& path, bool ResetAttributes, bool StopOnFailure,
                bool RemoveFolder);

// What a walk left in place, for a caller that says so.
struct TDeleteReport {
    // Entries at any depth that could not be deleted, and the first of them with its reason.
    int Kept = 0;
    std::string FirstKept;
    int FirstError = 0;
    // Whether the protected file was met, and left alone.
    bool ProtectedMet = false;
};

// How the walk below an open folder goes besides DeleteTree's flags.
struct TDeleteOptions {
    bool ResetAttributes = true;
    bool StopOnFailure = false;
    // An entry of the folder itself that stays (its lock file); none when empty.
    std::string Keep;
    // A file that stays wherever the walk meets it, by any name: the open collection.
    std::optional<TFileIdentity> Protect;
    TDeleteReport* Report = nullptr;
    // Counts every entry deleted, at any depth, as it goes: read by another thread that shows
    // how far the walk has come.
    std::atomic<std::uint64_t>* Deleted = nullptr;
};

// Empties the folder held open by `folder`, which stays, working only through descriptors:
// every subfolder is opened from its parent without following a link and emptied through its
// own descriptor, so that a link or another folder put in any folder's place during the walk is
// never followed. The result is DeleteTree's.
bool DeleteTreeAt(int folder, const TDeleteOptions& options);
