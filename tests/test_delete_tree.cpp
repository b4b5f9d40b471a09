// DeleteTree on real folders: what goes, what stays, and what the result reports.

#include "document/DeleteTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void MakeFolder(const std::string& path, mode_t mode = 0755)
{
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Runs `body` where permission bits bind (root loses its override); false when the body
// failed. Skips the test where no such process can be made.
int RunBody(void* context)
{
    return (*static_cast<std::function<bool()>*>(context))() ? 0 : 1;
}

#define EXPECT_UNPRIVILEGED(body)                                                     \
    do {                                                                              \
        std::function<bool()> function = body;                                        \
        const int code = RunWithoutPrivileges(RunBody, &function);                    \
        if (code < 0)                                                                 \
            GTEST_SKIP() << "no process without root's permission override";          \
        EXPECT_EQ(code, 0);                                                           \
    } while (false)

} // namespace

TEST(DeleteTree, EmptiesEveryDepthAndKeepsTheFolder)
{
    TempFolder temp;
    const std::string root = temp / "temp";
    MakeFolder(root + "/sub/deeper/deepest");
    WriteBytes(root + "/plain.txt", "a");
    WriteBytes(root + "/.hidden", "b");
    WriteBytes(root + "/readonly.lif", "c");
    ::chmod((root + "/readonly.lif").c_str(), 0444);
    WriteBytes(root + "/sub/one", "d");
    WriteBytes(root + "/sub/deeper/.two", "e");
    WriteBytes(root + "/sub/deeper/deepest/three", "f");
    WriteBytes(temp / "beside", "g");

    EXPECT_TRUE(DeleteTree(root, true, false, false));
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(EntriesOf(root).empty());
    EXPECT_EQ(ReadBytes(temp / "beside"), "g");   // ".." is never followed
}

// The count a walk keeps as it goes, for whoever shows its progress: every entry that went, at
// any depth, folders included, and neither the entry kept nor one that stays.
TEST(DeleteTree, TheWalkCountsEveryEntryDeleted)
{
    TempFolder temp;
    const std::string root = temp / "temp";
    MakeFolder(root + "/sub/deeper");
    MakeFolder(root + "/held");
    for (const char* file : {"/1.txt", "/1.lif", "/.lock", "/sub/one", "/sub/deeper/two", "/held/three"})
        WriteBytes(root + file, "x");
    ::chmod((root + "/held").c_str(), 0555);   // without a reset its file stays

    EXPECT_UNPRIVILEGED([&] {
        const int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::atomic<std::uint64_t> deleted{0};
        TDeleteOptions options;
        options.ResetAttributes = false;
        options.Keep = ".lock";
        options.Deleted = &deleted;
        DeleteTreeAt(folder, options);
        ::close(folder);
        return deleted == 6 && EntriesOf(root).size() == 2;
    });
}

TEST(DeleteTree, PathFormsThatNameTheSameFolderBehaveAlike)
{
    for (const std::string suffix : {"", "/", "//"}) {
        SCOPED_TRACE("suffix '" + suffix + "'");
        TempFolder temp;
        MakeFolder(temp / "temp/sub");
        WriteBytes(temp / "temp/sub/1.txt", "x");
        WriteBytes(temp / "temp/2.lif", "y");
        // The scratch folder path as the program builds it: two separators at the seam.
        const std::string path = temp.Path() + "//temp" + suffix;

        EXPECT_TRUE(DeleteTree(path, true, false, false));
        EXPECT_TRUE(EntriesOf(temp / "temp").empty());
        EXPECT_TRUE(DeleteTree(path, true, false, true));
        EXPECT_FALSE(Exists(temp / "temp"));
    }
}

TEST(DeleteTree, EmptyFolderIsTrueAndRemovedOnlyWhenAsked)
{
    TempFolder temp;
    MakeFolder(temp / "empty");
    EXPECT_TRUE(DeleteTree(temp / "empty", true, false, false));
    EXPECT_TRUE(fs::is_directory(temp / "empty"));
    EXPECT_TRUE(DeleteTree(temp / "empty", false, true, true));
    EXPECT_FALSE(Exists(temp / "empty"));
}

TEST(DeleteTree, NoFolderAtThePathIsFalseAndTouchesNothing)
{
    TempFolder temp;
    const std::string file = temp.Write("file.txt", "stays");
    for (const std::string& path : {temp / "missing", file, file + "/", std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DeleteTree(path, true, false, true));
    }
    EXPECT_EQ(ReadBytes(file), "stays");
}

TEST(DeleteTree, SymbolicLinksAreRemovedAndNeverFollowed)
{
    TempFolder temp;
    MakeFolder(temp / "outside/inner");
    WriteBytes(temp / "outside/keep.txt", "kept");
    WriteBytes(temp / "outside/inner/deep.txt", "kept too");
    WriteBytes(temp / "outfile.txt", "kept as well");
    ::chmod((temp / "outfile.txt").c_str(), 0444);
    MakeFolder(temp / "temp/sub");
    fs::create_directory_symlink(temp / "outside", temp / "temp/folderlink");
    fs::create_directory_symlink(temp / "outside", temp / "temp/sub/nested");
    fs::create_symlink(temp / "outfile.txt", temp / "temp/filelink");
    fs::create_symlink(temp / "nowhere", temp / "temp/dangling");

    EXPECT_TRUE(DeleteTree(temp / "temp", true, false, false));
    EXPECT_TRUE(EntriesOf(temp / "temp").empty());
    EXPECT_EQ(ReadBytes(temp / "outside/keep.txt"), "kept");
    EXPECT_EQ(ReadBytes(temp / "outside/inner/deep.txt"), "kept too");
    EXPECT_EQ(ReadBytes(temp / "outfile.txt"), "kept as well");
    // The target's permissions are not widened through the link either.
    struct stat info {};
    ASSERT_EQ(::stat((temp / "outfile.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST(DeleteTree, FoldersWithoutPermissionsAreOpenedEmptiedAndRemoved)
{
    TempFolder temp;
    const std::string root = temp / "temp";
    MakeFolder(root + "/locked/inner");
    WriteBytes(root + "/locked/file", "x");
    WriteBytes(root + "/locked/inner/file", "y");
    MakeFolder(root + "/readonly");
    WriteBytes(root + "/readonly/file", "z");
    ::chmod((root + "/readonly").c_str(), 0555);
    ::chmod((root + "/locked/inner").c_str(), 0);
    ::chmod((root + "/locked").c_str(), 0);

    EXPECT_UNPRIVILEGED([&] {
        return DeleteTree(root, true, false, false) && EntriesOf(root).empty();
    });
}

TEST(DeleteTree, WithoutResetAFailureStaysAndTheFoldersAboveStay)
{
    TempFolder temp;
    const std::string root = temp / "temp";
    MakeFolder(root + "/sub");
    WriteBytes(root + "/sub/held", "x");
    ::chmod((root + "/sub").c_str(), 0555);   // its file cannot go without a reset

    EXPECT_UNPRIVILEGED([&] {
        return !DeleteTree(root, false, false, true) && Exists(root + "/sub/held");
    });
}

TEST(DeleteTree, StopOnFailureEndsTheWalkAtTheFirstFailure)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "StopOnFailure" : "go on");
        TempFolder temp;
        const std::string root = temp / "temp";
        MakeFolder(root);
        for (int i = 0; i < 12; ++i)
            WriteBytes(root + "/file" + std::to_string(i), "x");
        MakeFolder(root + "/locked");
        WriteBytes(root + "/locked/held", "y");
        ::chmod((root + "/locked").c_str(), 0555);

        // The walk meets the entries in the folder's own order: what comes after the failing
        // folder stays when the walk stops there.
        std::vector<std::string> expectedLeft;
        bool afterLocked = false;
        for (const std::string& name : EntriesOf(root)) {
            if (name == "locked")
                afterLocked = true;
            if (name == "locked" || (stop && afterLocked))
                expectedLeft.push_back(name);
        }

        EXPECT_UNPRIVILEGED([&] {
            const bool result = DeleteTree(root, false, stop, true);
            if (stop && result)
                return false;
            return EntriesOf(root) == expectedLeft && Exists(root + "/locked/held");
        });
    }
}

namespace {

// Mounts, in a mount namespace of its own, a small file system and a second mount of a folder
// outside inside the folder to empty, empties it, and reports what stayed: 0 when the mounts
// kept their files and the rest went, 1 when not, 2 when mounting is not allowed here.
int EmptyAcrossMounts(void* context)
{
    const TempFolder& temp = *static_cast<const TempFolder*>(context);
    const std::string root = temp / "temp";
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", (root + "/disk").c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0 ||
        ::mount((temp / "outside").c_str(), (root + "/bound").c_str(), nullptr, MS_BIND, nullptr) != 0)
        return 2;
    WriteBytes(root + "/disk/on another file system", "stays");
    DeleteTree(root, true, false, false);
    const bool kept = ReadBytes(root + "/disk/on another file system") == "stays" &&
                      ReadBytes(temp / "outside/deep/file") == "stays too";
    const bool rest = !Exists(root + "/plain") && !Exists(root + "/sub");
    return kept && rest ? 0 : 1;
}

} // namespace

// Like rm --one-file-system: a folder on another mount, another file system or a second mount
// of a folder elsewhere, is passed over with what it holds.
TEST(DeleteTree, NeverCrossesIntoAnotherMount)
{
    TempFolder temp;
    MakeFolder(temp / "temp/disk");
    MakeFolder(temp / "temp/bound");
    MakeFolder(temp / "temp/sub/deeper");
    WriteBytes(temp / "temp/plain", "x");
    MakeFolder(temp / "outside/deep");
    WriteBytes(temp / "outside/deep/file", "stays too");

    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::geteuid() == 0 ? EmptyAcrossMounts(&temp) : 2);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no right to mount a file system here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(temp / "outside/deep/file"), "stays too");
}

// A link in the named folder's own place is not followed, also with a trailing '/'.
TEST(DeleteTree, ALinkInTheFoldersPlaceIsNotFollowed)
{
    TempFolder temp;
    MakeFolder(temp / "outside");
    WriteBytes(temp / "outside/keep", "kept");
    fs::create_directory_symlink(temp / "outside", temp / "temp");
    for (const std::string suffix : {"", "/"}) {
        EXPECT_FALSE(DeleteTree(temp / "temp" + suffix, true, false, false));
        EXPECT_EQ(ReadBytes(temp / "outside/keep"), "kept");
    }
}
