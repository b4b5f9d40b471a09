#pragma once
// The folder the exporter's chunk files go to.

#include "document/ScratchFolderGuard.h"

#include <optional>
#include <stdexcept>
#include <string>

// A scratch folder that cannot be used; the message says why, the exit status what kind of
// failure it is: the given folder is unfit (a bad command line), it is in use by another run, or
// the file system failed.
struct EScratchFolderError : std::runtime_error {
    EScratchFolderError(const std::string& message, int status) : std::runtime_error(message), Status(status) {}
    int Status;
};

class TScratchFolder {
public:
    // The folder the caller named, made when missing. It must hold nothing but its lock file:
    // chunk files left by an earlier run would be read as this collection's, and emptying a
    // folder the caller named could destroy other files. It is locked for the whole run, so that a second run naming it
    // waits and then finds it taken, and it is left as it is at exit, chunk files included.
    static TScratchFolder Given(const std::string& path);
    // A new folder under the system's temporary folder (TMPDIR, else /tmp) that only this user
    // can enter; removed, with everything in it, when this object goes.
    static TScratchFolder Fresh();

    TScratchFolder(TScratchFolder&& other) noexcept;
    TScratchFolder& operator=(TScratchFolder&&) = delete;
    ~TScratchFolder();

    const std::string& Path() const { return FPath; }
    // Whether this run made the folder, rather than finding it empty.
    bool MadeHere() const { return FMadeHere; }

private:
    TScratchFolder(std::string path, bool madeHere, bool removeAtEnd)
        : FPath(std::move(path)), FMadeHere(madeHere), FRemoveAtEnd(removeAtEnd)
    {
    }

    std::string FPath;
    bool FMadeHere;
    bool FRemoveAtEnd;
    std::optional<TScratchFolderLock> FLock;
};
