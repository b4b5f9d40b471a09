#include "tools/render/ScratchFolder.h"

#include "document/DeleteTree.h"
#include "platform/FileSystem.h"
#include "tools/render/Options.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TScratchFolder TScratchFolder::Given(const std::string& path)
{
    const bool made = ::mkdir(path.c_str(), 0777) == 0;
    const int error = errno;
    if (!made && error != EEXIST)
        throw EScratchFolderError("cannot make the scratch folder " + path + ": " + std::strerror(error), kExitOutputFailed);
    struct stat info {};
    if (!made && ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode))
        throw EScratchFolderError("the scratch folder " + path + " is not a folder", kExitUsage);
    TScratchFolder folder(path, made, false);
    try {
        folder.FLock.emplace(path);
    } catch (const EScratchFolderBusy& busy) {
        throw EScratchFolderError(busy.what(), kExitScratchBusy);
    } catch (const std::runtime_error& unfit) {
        throw EScratchFolderError(unfit.what(), kExitUsage);
    }
    // Looked at under the lock: a run that used the folder before this one has left its files.
    bool empty = true;
    const int failure = ForEachEntryAt(folder.FLock->Descriptor(), [&](const char* name) {
        empty = std::strcmp(name, kLockFileName) == 0;
        return empty;
    });
    if (failure != 0)
        throw EScratchFolderError("cannot read the scratch folder " + path + ": " + std::strerror(failure),
                                  kExitOutputFailed);
    if (!empty)
        throw EScratchFolderError("the scratch folder " + path + " is not empty", kExitUsage);
    return folder;
}

TScratchFolder TScratchFolder::Fresh()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        throw EScratchFolderError("no temporary folder: " + error.message(), kExitOutputFailed);
    std::string name = (temporary / "gridscribe-render-XXXXXX").string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw EScratchFolderError("cannot make a scratch folder in " + temporary.string() + ": " + std::strerror(errno),
                                  kExitOutputFailed);
    return TScratchFolder(buffer.data(), true, true);
}

TScratchFolder::TScratchFolder(TScratchFolder&& other) noexcept
    : FPath(std::move(other.FPath)), FMadeHere(other.FMadeHere), FRemoveAtEnd(std::exchange(other.FRemoveAtEnd, false)),
      FLock(std::move(other.FLock))
{
    other.FLock.reset();
}

TScratchFolder::~TScratchFolder()
{
    if (FRemoveAtEnd)
        DeleteTree(FPath, true, false, true);
}
