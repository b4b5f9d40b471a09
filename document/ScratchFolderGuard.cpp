#include "document/ScratchFolderGuard.h"

#include "document/ChunkFiles.h"
#include "document/CollectionCheck.h"
#include "document/DeleteTree.h"
#include "platform/EInOutError.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folders whose lock this process holds, one entry per lock taken.
std::vector<std::pair<dev_t, ino_t>>& HeldFolders()
{
    static std::vector<std::pair<dev_t, ino_t>> held;
    return held;
}

std::string Unfit(const std::string& path, const std::string& reason)
{
    return "Cannot use the scratch folder '" + path + "': " + reason + ".";
}

// A trailing '/' would make the system follow a link in the folder's place.
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Whether the group is its owner's own: the owner's primary group, listing nobody else. Such a
// group may write without letting anyone else in (a user's umask of 002 gives it that right).
bool IsOwnersPrivateGroup(uid_t owner, gid_t group)
{
    const passwd* user = ::getpwuid(owner);
    if (!user || user->pw_gid != group)
        return false;
    const std::string name = user->pw_name;
    const struct group* entry = ::getgrgid(group);
    if (!entry)
        return false;
    for (char** member = entry->gr_mem; *member; ++member)
        if (name != *member)
            return false;
    return true;
}

// Another user could plant links in a folder they can write to, or swap its entries, between
// the checks and the writing; a folder owned by someone other than this user or root counts too,
// since its owner can open it at any time.
bool OpenToOthers(const struct stat& info)
{
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return true;
    if (info.st_mode & S_IWOTH)
        return true;
    return (info.st_mode & S_IWGRP) && !IsOwnersPrivateGroup(info.st_uid, info.st_gid);
}

int OpenFolder(const std::string& path)
{
    if (path.empty())
        throw EScratchFolderUnfit(kNoProgramFolder);
    const std::string bare = WithoutTrailingSlashes(path);
    int fd;
    do
        fd = ::open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0)
        return fd;
    const int error = errno;
    struct stat info {};
    if (::lstat(bare.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        throw EScratchFolderUnfit(Unfit(path, "it is a symbolic link, and chunk files go only into a real folder"));
    throw EScratchFolderUnfit(Unfit(path, std::strerror(error)));
}

// Takes the folder's lock, trying again now and then until the wait is over.
void Lock(int fd, const std::string& path)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(TScratchFolderLock::kWaitMilliseconds);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK)
            throw EScratchFolderUnfit(Unfit(path, std::string("it cannot be locked: ") + std::strerror(error)));
        if (std::chrono::steady_clock::now() >= deadline)
            throw EScratchFolderBusy("Another Gridscribe window is using " + path +
                                     "; try again once it has finished.");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A name the split gives: a chunk number without leading zeros, then ".txt" or ".lif".
bool IsChunkFileName(const std::string& name)
{
    const auto dot = name.find('.');
    if (dot == 0 || dot == std::string::npos || name[0] == '0')
        return false;
    const std::string extension = name.substr(dot);
    return (extension == ".txt" || extension == ".lif") &&
           std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Chunk files left by a run that never closed (it was killed, or another window showed its
// document last) would be read as this document's, so they go before the split. Nothing else in
// the folder is touched.
void RemoveStaleChunkFiles(const std::string& folder)
{
    TSearchRec entry;
    const std::string prefix = IncludeTrailingPathDelimiter(folder);
    if (FindFirst(prefix + "*", faAnyFile, entry) != 0)
        return;
    do {
        if ((entry.Attr & faDirectory) || !IsChunkFileName(entry.Name))
            continue;
        const std::string full = prefix + entry.Name;
        if (::unlink(full.c_str()) != 0 && errno != ENOENT)
            throw EInOutError::FromErrno("delete", full, errno);
    } while (FindNext(entry) == 0);
}

} // namespace

const char* const kNoProgramFolder = "Gridscribe could not find the folder it was started from, so it has no "
                                     "scratch folder: it opens nothing and deletes nothing.";

TScratchFolderLock::TScratchFolderLock() : TScratchFolderLock(ScratchFolder()) {}

TScratchFolderLock::TScratchFolderLock(std::string path) : FPath(std::move(path))
{
    FDescriptor = OpenFolder(FPath);
    try {
        struct stat info {};
        if (::fstat(FDescriptor, &info) != 0)
            throw EScratchFolderUnfit(Unfit(FPath, std::strerror(errno)));
        if (OpenToOthers(info))
            throw EScratchFolderUnfit(Unfit(FPath, "other users can write to it (chmod go-w makes it usable)"));
        FDevice = info.st_dev;
        FInode = info.st_ino;
        auto& held = HeldFolders();
        FShared = std::find(held.begin(), held.end(), std::pair(FDevice, FInode)) != held.end();
        if (!FShared)
            Lock(FDescriptor, FPath);
        held.emplace_back(FDevice, FInode);
    } catch (...) {
        ::close(FDescriptor);
        throw;
    }
}

TScratchFolderLock::TScratchFolderLock(TScratchFolderLock&& other) noexcept
    : FPath(std::move(other.FPath)), FDevice(other.FDevice), FInode(other.FInode),
      FDescriptor(std::exchange(other.FDescriptor, -1)), FShared(other.FShared)
{
}

TScratchFolderLock::~TScratchFolderLock()
{
    if (FDescriptor < 0)
        return;
    auto& held = HeldFolders();
    const auto entry = std::find(held.rbegin(), held.rend(), std::pair(FDevice, FInode));
    if (entry != held.rend())
        held.erase(std::next(entry).base());
    // Closing the folder that holds the lock lets go of it.
    ::close(FDescriptor);
}

TScratchFolderLock ClaimScratchFolder(const std::string& collection)
{
    const TFileIdentity file = CheckCollectionFile(collection);
    TScratchFolderLock scratch;
    CheckCollectionOutside(collection, file, {scratch.Path(), scratch.Device(), scratch.Inode()});
    RemoveStaleChunkFiles(scratch.Path());
    return scratch;
}

std::optional<std::string> EmptyScratchFolder()
{
    std::optional<TScratchFolderLock> scratch;
    try {
        scratch.emplace();
    } catch (const EScratchFolderUnfit&) {
        return std::nullopt;
    } catch (const EScratchFolderBusy& busy) {
        return busy.what();
    }
    DeleteTree(scratch->Path(), true, false, false);
    return std::nullopt;
}
