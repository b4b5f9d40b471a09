#include "tools/render/OutputClash.h"

#include "platform/FileDescriptor.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A folder's path with every link in it resolved, or, for one not made yet, its absolute path
// written plainly.
std::string RealFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved))
        return resolved;
    std::error_code error;
    return fs::absolute(folder, error).lexically_normal().string();
}

// Where a file is or will be: its real folder, its name there, and the file itself when it exists.
struct TPlace {
    std::string Option;   // as the command line gave it: "--json FILE"
    std::string Folder;
    std::string Name;
    std::optional<TFileIdentity> File;

    bool SameFile(const TPlace& other) const
    {
        return (File && other.File && *File == *other.File) || (Folder == other.Folder && Name == other.Name);
    }
};

TPlace PlaceOf(const std::string& option, const std::string& path)
{
    // A link is followed to where the writing goes.
    std::string target = path;
    struct stat info {};
    char resolved[PATH_MAX];
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::realpath(path.c_str(), resolved))
        target = resolved;
    const fs::path place(target);
    TPlace where{option, RealFolder(place.has_parent_path() ? place.parent_path().string() : "."),
                 place.filename().string(), std::nullopt};
    if (::stat(target.c_str(), &info) == 0)
        where.File = TFileIdentity::Of(info);
    return where;
}

// The name of a board's picture: a chunk number without leading zeros, then ".png".
bool IsBoardPicture(const std::string& name)
{
    const std::size_t dot = name.size() >= 5 ? name.size() - 4 : 0;
    return dot > 0 && name.compare(dot, 4, ".png") == 0 && name[0] != '0' &&
           std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dot),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Whether --boards writes over `place`: by its folder and name, or as a second name of a board's
// picture already in the folder.
bool BoardsWriteOver(const std::string& boards, const TPlace& place)
{
    if (place.Folder == boards && IsBoardPicture(place.Name))
        return true;
    if (!place.File)
        return false;
    const TFileDescriptor folder(::open(boards.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bool found = false;
    if (folder)
        ForEachEntryAt(folder.Get(), [&](const char* name) {
            struct stat info {};
            found = IsBoardPicture(name) && ::fstatat(folder.Get(), name, &info, 0) == 0 &&
                    TFileIdentity::Of(info) == *place.File;
            return !found;
        });
    return found;
}

} // namespace

std::optional<std::string> OutputClash(const TRenderOptions& options)
{
    const TPlace collection = PlaceOf("the collection", options.Collection);
    std::vector<TPlace> files;
    if (options.Json && *options.Json != "-")
        files.push_back(PlaceOf("--json " + *options.Json, *options.Json));
    if (options.Png)
        files.push_back(PlaceOf("--png " + *options.Png, *options.Png));

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].SameFile(collection))
            return "the output " + files[i].Option + " is the collection " + options.Collection + " itself";
        for (std::size_t j = 0; j < i; ++j)
            if (files[i].SameFile(files[j]))
                return "the outputs " + files[j].Option + " and " + files[i].Option + " are one file";
    }
    if (options.Boards) {
        const std::string boards = RealFolder(*options.Boards);
        if (BoardsWriteOver(boards, collection))
            return "the output --boards " + *options.Boards + " writes a board's picture that is the collection " +
                   options.Collection + " itself";
        for (const TPlace& file : files)
            if (BoardsWriteOver(boards, file))
                return "the outputs " + file.Option + " and --boards " + *options.Boards + " share a file";
    }
    return std::nullopt;
}
