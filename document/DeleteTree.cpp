#include "document/DeleteTree.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Where a folder's file system is mounted. The device alone does not tell a second mount of the
// same file system (a bind mount) from the folder's own, so the mount's id counts too where the
// system reports it.
struct TMount {
    dev_t Device = 0;
    std::uint64_t Id = 0;
    bool HasId = false;

    bool operator==(const TMount& other) const
    {
        return Device == other.Device && (!HasId || !other.HasId || Id == other.Id);
    }
};

// The mount of the open folder; nothing when it is not a folder.
std::optional<TMount> MountOf(int folder)
{
    struct statx info {};
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MNT_ID, &info) != 0 || !S_ISDIR(info.stx_mode))
        return std::nullopt;
    TMount mount;
    mount.Device = makedev(info.stx_dev_major, info.stx_dev_minor);
    mount.HasId = (info.stx_mask & STATX_MNT_ID) != 0;
    mount.Id = info.stx_mnt_id;
    return mount;
}

int OpenFolderAt(int parent, const char* name)
{
    int fd;
    do
        fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

class TWalk {
public:
    TWalk(const TDeleteOptions& options, const TMount& mount) : FOptions(options), FMount(mount) {}

    // Deletes the entries of the open folder; the folder itself is removed by its parent.
    bool EmptyBelow(int folder, bool top)
    {
        // A folder that cannot be listed counts as empty here; its removal then tells.
        bool result = true;
        ForEachEntryAt(folder, [&](const char* name) {
            if (top && FOptions.Keep == name)
                return true;
            result = DeleteEntry(folder, name);
            return result || !FOptions.StopOnFailure;
        });
        return result;
    }

private:
    bool DeleteEntry(int folder, const char* name)
    {
        struct stat info {};
        if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT || Failed(name, errno);   // gone already, or it stays
        if (FOptions.Protect && TFileIdentity::Of(info) == *FOptions.Protect) {
            FProtectedMet = true;
            if (FOptions.Report)
                FOptions.Report->ProtectedMet = true;
            return false;
        }
        // Files and symbolic links alike: only the entry itself goes.
        if (!S_ISDIR(info.st_mode))
            return ::unlinkat(folder, name, 0) == 0 ? Deleted() : Failed(name, errno);

        if (FOptions.ResetAttributes)
            ::fchmodat(folder, name, (info.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
        const int child = OpenFolderAt(folder, name);
        if (child < 0)
            return Failed(name, errno);
        // The folder opened is the one looked at, on the walk's own mount: a folder on another
        // one is passed over, like rm --one-file-system, and counts as not deleted.
        struct stat opened {};
        const std::optional<TMount> mount = MountOf(child);
        const bool same = ::fstat(child, &opened) == 0 && TFileIdentity::Of(opened) == TFileIdentity::Of(info) &&
                          mount && *mount == FMount;
        const bool metBefore = std::exchange(FProtectedMet, false);
        const bool emptied = same && EmptyBelow(child, false);
        const bool holdsProtected = FProtectedMet;
        FProtectedMet = FProtectedMet || metBefore;
        ::close(child);
        if (!same)
            return Failed(name, EXDEV);
        if (!emptied)
            return false;
        if (::unlinkat(folder, name, AT_REMOVEDIR) == 0)
            return Deleted();
        // A folder that stays for the protected file in it is no failure of its own.
        return holdsProtected ? false : Failed(name, errno);
    }

    // Counts an entry deleted; always true.
    bool Deleted()
    {
        if (FOptions.Deleted)
            FOptions.Deleted->fetch_add(1, std::memory_order_relaxed);
        return true;
    }

    // Notes an entry that stays; always false.
    bool Failed(const char* name, int error)
    {
        if (TDeleteReport* report = FOptions.Report) {
            if (report->Kept++ == 0) {
                report->FirstKept = name;
                report->FirstError = error;
            }
        }
        return false;
    }

    const TDeleteOptions& FOptions;
    const TMount FMount;
    bool FProtectedMet = false;   // in the folder being walked, at any depth
};

} // namespace

bool DeleteTreeAt(int folder, const TDeleteOptions& options)
{
    const std::optional<TMount> mount = MountOf(folder);
    if (!mount)
        return false;
    return TWalk(options, *mount).EmptyBelow(folder, true);
}

bool DeleteTree(const std::string& path, bool ResetAttributes, bool StopOnFailure,
                bool RemoveFolder)
{
    // The folder is opened from the one that holds it, without following a link in its place (a
    // trailing '/' would follow one, so it is dropped), and removed from there by name.
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/')
        bare.pop_back();
    const std::size_t slash = bare.rfind('/');
    const std::string parentPath = slash == std::string::npos ? "." : slash == 0 ? "/" : bare.substr(0, slash);
    const std::string name = slash == std::string::npos ? bare : bare.substr(slash + 1);
    const TFileDescriptor parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent || name.empty())
        return false;
    const TFileDescriptor folder(OpenFolderAt(parent.Get(), name.c_str()));
    if (!folder)
        return false;
    TDeleteOptions options;
    options.ResetAttributes = ResetAttributes;
    options.StopOnFailure = StopOnFailure;
    bool result = DeleteTreeAt(folder.Get(), options);
    if (result && RemoveFolder && ::unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR) != 0)
        result = false;
    return result;
}
