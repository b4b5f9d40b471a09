#include "document/CollectionCheck.h"

#include "platform/EInOutError.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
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

// `where` says how the collection belongs to the scratch folder.
std::runtime_error InScratchFolder(const std::string& collection, const std::string& where)
{
    return std::runtime_error("Cannot open '" + collection + "': it is " + where +
                              ", whose files Gridscribe overwrites and deletes. Copy it to another folder to open it.");
}

} // namespace

TFileIdentity CheckCollectionFile(const std::string& collection)
{
    // The type is known before anything is opened, so that a device is never opened at all; the
    // open cannot wait for a writer, should a FIFO take the file's place in between.
    struct stat info {};
    if (::stat(collection.c_str(), &info) != 0)
        throw EInOutError::FromErrno("open", collection, errno);
    RefuseUnlessRegular(collection, info);
    int fd;
    do
        fd = ::open(collection.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw EInOutError::FromErrno("open", collection, errno);
    const int got = ::fstat(fd, &info);
    const int error = errno;
    ::close(fd);
    if (got != 0)
        throw EInOutError::FromErrno("open", collection, error);
    RefuseUnlessRegular(collection, info);
    return {info.st_dev, info.st_ino};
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
        if (::stat(folder.c_str(), &info) == 0 && info.st_dev == scratch.Device && info.st_ino == scratch.Inode)
            throw InScratchFolder(collection, "in Gridscribe's scratch folder " + scratch.Path);
    }

    // A second name of the collection among the folder's entries is the same file as well.
    TSearchRec entry;
    const std::string prefix = IncludeTrailingPathDelimiter(scratch.Path);
    if (FindFirst(prefix + "*", faAnyFile, entry) != 0)
        return;
    do {
        struct stat info {};
        if (::lstat((prefix + entry.Name).c_str(), &info) == 0 && info.st_dev == file.Device &&
            info.st_ino == file.Inode)
            throw InScratchFolder(collection, "also the scratch folder's file " + prefix + entry.Name);
    } while (FindNext(entry) == 0);
}
