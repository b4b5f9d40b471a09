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
std::vector<TFileIdentity>& HeldFolders()
{
    static std::vector<TFileIdentity> held;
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

// The folder's path split into the folder that holds it and its own name. A trailing '/' would
// make the system follow a link in the folder's place, so it is dropped.
std::pair<std::string, std::string> ParentAndName(const std::string& path)
{
    const std::string bare = WithoutTrailingSlashes(path);
    const std::size_t slash = bare.rfind('/');
    if (slash == std::string::npos)
        return {".", bare};
    return {slash == 0 ? "/" : bare.substr(0, slash), bare.substr(slash + 1)};
}

// Opens the folder from the one that holds it, never through a link, and checks both: a folder
// whose holder others can change could be swapped for a link, or for another folder, between
// any two steps. A holder that others may write to is fit only when it is sticky (as /tmp is)
// and the folder is this user's, so that nobody else may rename it.
TFileDescriptor OpenFolder(const std::string& path, struct stat& info)
{
    if (path.empty())
        throw EScratchFolderUnfit(kNoProgramFolder);
    const auto [parentPath, name] = ParentAndName(path);
    const TFileDescriptor parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        throw EScratchFolderUnfit(Unfit(path, std::strerror(errno)));
    int fd;
    do
        fd = ::openat(parent.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        struct stat entry {};
        if (::fstatat(parent.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode))
            throw EScratchFolderUnfit(Unfit(path, "it is a symbolic link, and chunk files go only into a real folder"));
        throw EScratchFolderUnfit(Unfit(path, std::strerror(error)));
    }
    TFileDescriptor folder(fd);
    struct stat above {};
    if (::fstat(fd, &info) != 0 || ::fstat(parent.Get(), &above) != 0)
        throw EScratchFolderUnfit(Unfit(path, std::strerror(errno)));
    if (OpenToOthers(info))
        throw EScratchFolderUnfit(Unfit(path, "other users can write to it (chmod go-w makes it usable)"));
    if (OpenToOthers(above) && !((above.st_mode & S_ISVTX) && info.st_uid == ::geteuid()))
        throw EScratchFolderUnfit(Unfit(path, "other users can write to the folder it is in, " + parentPath +
                                                  " (chmod go-w there makes it usable)"));
    return folder;
}

// The lock file, opened for writing: made when missing, readable and writable by exactly those
// who may write to the folder (its owner, and its group where the group may write), so that
// nobody who can only read the folder can take the lock.
TFileDescriptor OpenLockFile(int folder, const struct stat& info, const std::string& path)
{
    const mode_t mode = S_IRUSR | S_IWUSR | ((info.st_mode & S_IWGRP) ? S_IRGRP | S_IWGRP : 0);
    const auto unfit = [&](int error) {
        return EScratchFolderUnfit(Unfit(path, std::string("its lock file ") + kLockFileName + " cannot be opened: " +
                                                   std::strerror(error)));
    };
    for (;;) {
        int fd = ::openat(folder, kLockFileName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::openat(folder, kLockFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            // The mode as meant, whatever the umask took away.
            if (fd >= 0)
                ::fchmod(fd, mode);
            else if (errno == EEXIST)
                continue;   // another window made it meanwhile
        }
        if (fd < 0)
            throw unfit(errno);
        TFileDescriptor lock(fd);
        struct stat file {};
        if (::fstat(fd, &file) != 0)
            throw unfit(errno);
        if (!S_ISREG(file.st_mode))
            throw unfit(EINVAL);
        // A lock file that says more than it should is narrowed to what it should say.
        if (file.st_uid == ::geteuid() && (file.st_mode & 0777 & ~mode) != 0)
            ::fchmod(fd, mode);
        return lock;
    }
}

// Takes the lock, trying again now and then until the wait is over.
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
void RemoveStaleChunkFiles(const TChunkFolder& folder)
{
    int error = ForEachEntryAt(folder.Descriptor, [&](const char* name) {
        struct stat info {};
        if (!IsChunkFileName(name) || ::fstatat(folder.Descriptor, name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(info.st_mode))
            return true;
        if (::unlinkat(folder.Descriptor, name, 0) != 0 && errno != ENOENT)
            throw EInOutError::FromErrno("delete", folder.Shown(name), errno);
        return true;
    });
    if (error != 0)
        throw EInOutError::FromErrno("read", folder.Path, error);
}

} // namespace

const char* const kNoProgramFolder = "Gridscribe could not find the folder it was started from, so it has no "
                                     "scratch folder: it opens nothing and deletes nothing.";
const char* const kLockFileName = ".gridscribe.lock";

TScratchFolderLock::TScratchFolderLock() : TScratchFolderLock(ScratchFolder()) {}

TScratchFolderLock::TScratchFolderLock(std::string path, TLockHolding holding)
    : FPath(std::move(path)), FShared(holding == TLockHolding::Shared)
{
    struct stat info {};
    TFileDescriptor folder = OpenFolder(FPath, info);
    FIdentity = TFileIdentity::Of(info);
    auto& held = HeldFolders();
    // A lock file opened anew locks on its own: flock's locks belong to the open file, so even
    // this process's other locks on the folder keep it waiting.
    if (!FShared || std::find(held.begin(), held.end(), FIdentity) == held.end()) {
        FLockFile = OpenLockFile(folder.Get(), info, FPath);
        Lock(FLockFile.Get(), FPath);
    }
    if (FShared)
        held.push_back(FIdentity);
    FFolder = std::move(folder);
}

TScratchFolderLock::~TScratchFolderLock()
{
    if (!FFolder || !FShared)
        return;
    auto& held = HeldFolders();
    const auto entry = std::find(held.rbegin(), held.rend(), FIdentity);
    if (entry != held.rend())
        held.erase(std::next(entry).base());
    // Closing the lock file lets go of the lock.
}

TScratchClaim ClaimScratchFolder(const std::string& collection)
{
    TCheckedCollection file = CheckCollectionFile(collection);
    TScratchFolderLock scratch;
    CheckCollectionOutside(collection, file.Identity, {scratch.Path(), scratch.Identity(), scratch.Descriptor()});
    RemoveStaleChunkFiles(scratch.Folder());
    return {std::move(scratch), std::move(file)};
}

std::optional<TScratchFolderLock> LockForEmptying(TLockHolding holding, TEmptyOutcome& outcome)
{
    try {
        return TScratchFolderLock(ScratchFolder(), holding);
    } catch (const EScratchFolderUnfit&) {
        return std::nullopt;
    } catch (const EScratchFolderBusy& busy) {
        outcome.Busy = busy.what();
        return std::nullopt;
    }
}

TEmptyOutcome EmptyLockedFolder(const TScratchFolderLock& scratch, const std::optional<TFileIdentity>& collection,
                                std::atomic<std::uint64_t>* deleted)
{
    TEmptyOutcome outcome;
    TDeleteReport report;
    TDeleteOptions options;
    options.Keep = kLockFileName;
    options.Protect = collection;
    options.Report = &report;
    options.Deleted = deleted;
    DeleteTreeAt(scratch.Descriptor(), options);
    if (report.Kept > 0)
        outcome.Kept = "Gridscribe could not empty its scratch folder " + scratch.Path() + ": " +
                       std::to_string(report.Kept) + (report.Kept == 1 ? " entry stays" : " entries stay") +
                       ", the first of them " + report.FirstKept + " (" +
                       (report.FirstError == EXDEV ? std::string("it is on another mount") : std::strerror(report.FirstError)) +
                       ").";
    if (report.ProtectedMet)
        outcome.CollectionKept = "The open collection is also a file in the scratch folder " + scratch.Path() +
                                 ", reached there by another way; it was left where it is.";
    return outcome;
}

TEmptyOutcome EmptyScratchFolder(const std::optional<TFileIdentity>& collection)
{
    TEmptyOutcome outcome;
    const std::optional<TScratchFolderLock> scratch = LockForEmptying(TLockHolding::Shared, outcome);
    return scratch ? EmptyLockedFolder(*scratch, collection) : outcome;
}
