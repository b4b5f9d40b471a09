#include "tools/render/ScratchFolder.h"

#include "app/DeleteTree.h"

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
    if (::mkdir(path.c_str(), 0777) == 0)
        return TScratchFolder(path, false);
    const int made = errno;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (made != EEXIST || error)
        throw EScratchFolderError("cannot make the scratch folder " + path + ": " + std::strerror(made), false);
    if (!fs::is_directory(status))
        throw EScratchFolderError("the scratch folder " + path + " is not a folder", true);
    const bool empty = fs::is_empty(path, error);
    if (error)
        throw EScratchFolderError("cannot read the scratch folder " + path + ": " + error.message(), false);
    if (!empty)
        throw EScratchFolderError("the scratch folder " + path + " is not empty", true);
    return TScratchFolder(path, false);
}

TScratchFolder TScratchFolder::Fresh()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        throw EScratchFolderError("no temporary folder: " + error.message(), false);
    std::string name = (temporary / "gridscribe-render-XXXXXX").string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw EScratchFolderError("cannot make a scratch folder in " + temporary.string() + ": " + std::strerror(errno),
                                  false);
    return TScratchFolder(buffer.data(), true);
}

TScratchFolder::TScratchFolder(TScratchFolder&& other) noexcept
    : FPath(std::move(other.FPath)), FRemoveAtEnd(std::exchange(other.FRemoveAtEnd, false))
{
}

TScratchFolder::~TScratchFolder()
{
    if (FRemoveAtEnd)
        DeleteTree(nullptr, FPath, true, false, true);
}
