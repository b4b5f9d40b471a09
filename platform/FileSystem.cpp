#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

int AttributesOf(const std::string& full, const std::string& name)
{
    struct stat info {};
    if (::lstat(full.c_str(), &info) != 0)
        return faArchive;   // vanished meanwhile: reported as a plain file
    int attr = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
    if (!(info.st_mode & S_IWUSR) && !S_ISLNK(info.st_mode))
        attr |= faReadOnly;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attr |= faHidden;
    return attr;
}

} // namespace

TSearchRec::~TSearchRec()
{
    FindClose(*this);
}

int FindFirst(const std::string& pattern, int /*attr*/, TSearchRec& rec)
{
    FindClose(rec);
    const auto slash = pattern.rfind('/');
    rec.Folder = slash == std::string::npos ? std::string("./") : pattern.substr(0, slash + 1);
    DIR* dir = ::opendir(rec.Folder.c_str());
    if (!dir)
        return errno;
    rec.Handle = dir;
    return FindNext(rec);
}

int FindNext(TSearchRec& rec)
{
    auto* dir = static_cast<DIR*>(rec.Handle);
    if (!dir)
        return EBADF;
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
        const int error = errno ? errno : ENOENT;
        FindClose(rec);
        return error;
    }
    rec.Name = entry->d_name;
    rec.Attr = AttributesOf(rec.Folder + rec.Name, rec.Name);
    return 0;
}

void FindClose(TSearchRec& rec)
{
    if (rec.Handle) {
        ::closedir(static_cast<DIR*>(rec.Handle));
        rec.Handle = nullptr;
    }
}

int ForEachEntryAt(int folder, const std::function<bool(const char* name)>& visit)
{
    // The listing gets a descriptor of its own, so that the folder's own position stays.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return errno;
    // Closed on every way out, an exception from `visit` included.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listed), &::closedir);
    if (!dir) {
        const int error = errno;
        ::close(listed);
        return error;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!visit(name))
            break;
    }
    return 0;
}

int FileSetAttr(const std::string& path, int attr)
{
    if (attr != faArchive)
        return EINVAL;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno;
    if (S_ISLNK(info.st_mode))
        return 0;
    mode_t mode = info.st_mode & 07777;
    mode |= S_IWUSR;
    if (S_ISDIR(info.st_mode))
        mode |= S_IRUSR | S_IXUSR;
    if (mode == (info.st_mode & 07777))
        return 0;
    return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

bool DeleteFile(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool RemoveDir(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0;
}

std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    if (!path.empty() && path.back() == '/')
        return path;
    return path + '/';
}

std::string ExtractFilePath(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
