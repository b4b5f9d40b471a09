#include "document/CollectionCheck.h"

#include "platform/EInOutError.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not an ordinary file";
}

// Only a regular file has an end to read to; a folder keeps the reader's own reason.
void RefuseUnlessRegular(const std::string& collection, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        throw EInOutError::FromErrno("open", collection, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("Cannot open '" + collection + "': it is " + KindOf(info.st_mode) +
                                 ", and Gridscribe opens only ordinary files.");
}

// The files the kernel makes up as they are read: their size says nothing of where their reading
// ends, and some (/proc/kmsg) wait for ever.
void RefuseSystemFiles(const std::string& collection, int fd)
{
    constexpr long kProcMagic = 0x9fa0;
    constexpr long kSysfsMagic = 0x62656572;
    struct statfs where {};
    if (::fstatfs(fd, &where) != 0)
        throw EInOutError::FromErrno("open", collection, errno);
    const long type = static_cast<long>(where.f_type);
    if (type == kProcMagic || type == kSysfsMagic)
        throw std::runtime_error("Cannot open '" + collection + "': it is a file the system makes up as it is read (in " +
                                 (type == kProcMagic ? "/proc" : "/sys") +
                                 "), not a collection, and Gridscribe opens only ordinary files.");
}

// `where` says how the collection belongs to the scratch folder.
std::runtime_error InScratchFolder(const std::string& collection, const std::string& where)
{
    return std::runtime_error("Cannot open '" + collection + "': it is " + where +
                              ", whose files Gridscribe overwrites and deletes. Copy it to another folder to open it.");
}

} // namespace

TCheckedCollection CheckCollectionFile(const std::string& collection)
{
    // The type is known before anything is opened, so that a device is never opened at all; the
    // open cannot wait for a writer, should a FIFO take the file's place in between, and what
    // was opened is checked again.
    struct stat info {};
    if (::stat(collection.c_str(), &info) != 0)
        throw EInOutError::FromErrno("open", collection, errno);
    RefuseUnlessRegular(collection, info);
    TCheckedCollection checked;
    int fd;
    do
        fd = ::open(collection.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw EInOutError::FromErrno("open", collection, errno);
    checked.File = TFileDescriptor(fd);
    if (::fstat(fd, &info) != 0)
        throw EInOutError::FromErrno("open", collection, errno);
    RefuseUnlessRegular(collection, info);
    RefuseSystemFiles(collection, fd);
    checked.Identity = TFileIdentity::Of(info);
    checked.Size = static_cast<std::uint64_t>(info.st_size);
    return checked;
}

void CheckCollectionOutside(const std::string& collection, const TFileIdentity& file, const TFolderIdentity& scratch)
{
    // Every folder above the collection, found through its real path, compared with the scratch
    // folder by device and inode: a link or a second mount of the folder reaches the same one.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(collection.c_str(), nullptr), &std::free);
    if (!real)
        throw EInOutError::FromErrno("open", collection, errno);
    std::string folder = real.get();
    while (folder.size() > 1) {
        folder = ExtractFilePath(folder);
        if (folder.size() > 1)
            folder.pop_back();
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && TFileIdentity::Of(info) == scratch.Identity)
            throw InScratchFolder(collection, "in Gridscribe's scratch folder " + scratch.Path);
    }

    // A second name of the collection among the folder's entries is the same file as well.
    ForEachEntryAt(scratch.Descriptor, [&](const char* name) {
        struct stat info {};
        if (::fstatat(scratch.Descriptor, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && TFileIdentity::Of(info) == file)
            throw InScratchFolder(collection, "also the scratch folder's file " + scratch.Path + "/" + name);
        return true;
    });
}
