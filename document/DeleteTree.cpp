#include "document/DeleteTree.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <optional>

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

// The mount of the folder at `path` itself, never of what a link there points to; nothing when
// no real folder is there. A trailing '/' would follow a link, so it is dropped first.
std::optional<TMount> FolderMount(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MNT_ID, &info) != 0 ||
        !S_ISDIR(info.stx_mode))
        return std::nullopt;
    TMount mount;
    mount.Device = makedev(info.stx_dev_major, info.stx_dev_minor);
    mount.HasId = (info.stx_mask & STATX_MNT_ID) != 0;
    mount.Id = info.stx_mnt_id;
    return mount;
}

// The walk below the named folder, which stays on the named folder's mount: a folder on another
// one is passed over, like rm --one-file-system, and counts as not deleted.
bool DeleteBelow(const std::string& path, const TMount& mount, bool ResetAttributes,
                 bool StopOnFailure, bool RemoveFolder)
{
    bool result = true;
    const std::string folder = IncludeTrailingPathDelimiter(path);

    // The search record ends its search when it goes out of scope, so every way out of the
    // walk, an exception included, closes it.
    TSearchRec entry;
    if (FindFirst(folder + "*", faAnyFile, entry) == 0) {
        do {
            const std::string full = folder + entry.Name;
            if (entry.Attr & faDirectory) {
                // "." and ".." name this folder and the one above it: never touched.
                if (entry.Name.empty() || entry.Name == "." || entry.Name == "..")
                    continue;
                const std::optional<TMount> own = FolderMount(full);
                if (!own || !(*own == mount)) {
                    result = false;
                } else {
                    if (ResetAttributes)
                        FileSetAttr(full, faArchive);
                    result = DeleteBelow(full, mount, ResetAttributes, StopOnFailure, true);
                }
            } else {
                // Files and symbolic links alike: only the entry itself goes.
                if (ResetAttributes)
                    FileSetAttr(full, faArchive);
                result = DeleteFile(full);
            }
            if (!result && StopOnFailure)
                return false;
        } while (FindNext(entry) == 0);
    }
    FindClose(entry);

    if (result && RemoveFolder && !RemoveDir(folder))
        result = false;
    return result;
}

} // namespace

bool DeleteTree(const std::string& path, bool ResetAttributes, bool StopOnFailure,
                bool RemoveFolder)
{
    // A symbolic link in the folder's place is not a folder here: what it points to stays.
    const std::optional<TMount> mount = FolderMount(path);
    if (!mount)
        return false;
    return DeleteBelow(path, *mount, ResetAttributes, StopOnFailure, RemoveFolder);
}
