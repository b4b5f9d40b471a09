// The file and folder functions the folder delete and the readers rely on, on real folders.

#include "platform/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder with one entry of every kind the search has to tell apart.
class Entries : public testing::Test {
protected:
    // An ASSERT that fails here keeps the test body from running, so no test works on a half-made
    // folder. The folder "sub" must exist before the file inside it is written.
    void SetUp() override
    {
        file = folder.Write("plain.txt", "x");
        hidden = folder.Write(".hidden", "x");
        readOnly = folder.Write("readonly.txt", "x");
        ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
        sub = folder / "sub";
        ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
        subFile = folder.Write("sub/inner.txt", "x");
        linkToFolder = folder / "link-to-sub";
        ASSERT_EQ(::symlink(sub.c_str(), linkToFolder.c_str()), 0);
        linkToFile = folder / "link-to-file";
        ASSERT_EQ(::symlink(file.c_str(), linkToFile.c_str()), 0);
        dangling = folder / "dangling";
        // symlink() does not look at its target, so this link can be made although "gone" never
        // exists.
        ASSERT_EQ(::symlink((folder / "gone").c_str(), dangling.c_str()), 0);
    }

    // GoogleTest makes a new fixture object for each test, so a test may delete entries without
    // disturbing the others.
    TempFolder folder;
    std::string file, hidden, readOnly, sub, subFile, linkToFolder, linkToFile, dangling;
};

// Collects what a search yields as name and attributes. The map makes the comparison independent
// of the order in which the folder lists its entries.
std::map<std::string, int> Search(const std::string& pattern)
{
    std::map<std::string, int> found;
    TSearchRec rec;
    for (int result = FindFirst(pattern, faAnyFile, rec); result == 0; result = FindNext(rec))
        found[rec.Name] = rec.Attr;
    FindClose(rec);
    return found;
}

TEST_F(Entries, ExistenceTellsFilesFromFolders)
{
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(sub));
    EXPECT_FALSE(FileExists(folder / "missing"));
    // Existence is asked through the link: this one has a file at its end, the next has nothing.
    // The search below reports on the link itself instead.
    EXPECT_TRUE(FileExists(linkToFile));
    EXPECT_FALSE(FileExists(dangling));

    EXPECT_TRUE(DirectoryExists(sub));
    EXPECT_TRUE(DirectoryExists(sub + "/"));
    EXPECT_TRUE(DirectoryExists(folder.Path() + "//sub"));   // a doubled separator reads as one
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(DirectoryExists(folder / "missing"));
    EXPECT_FALSE(DirectoryExists(dangling));
}

TEST_F(Entries, SearchYieldsEveryEntryWithItsAttributes)
{
    const std::map<std::string, int> expected = {
        {".", faDirectory},
        {"..", faDirectory},
        {"plain.txt", faArchive},
        {".hidden", faArchive | faHidden},
        {"readonly.txt", faArchive | faReadOnly},
        {"sub", faDirectory},
        {"link-to-sub", faArchive},   // the link itself, never its target
        {"link-to-file", faArchive},
        {"dangling", faArchive},
    };
    EXPECT_EQ(Search(folder.Path() + "/*"), expected);
    EXPECT_EQ(Search(folder.Path() + "//*"), expected);
}

TEST(DirectorySearch, EmptyFolderHasDotAndDotDotAndAMissingFolderNothing)
{
    TempFolder folder;
    EXPECT_EQ(Search(folder.Path() + "/*"), (std::map<std::string, int>{{".", faDirectory}, {"..", faDirectory}}));
    TSearchRec rec;
    EXPECT_NE(FindFirst(folder.Path() + "/missing/*", faAnyFile, rec), 0);
}

// The count includes ".", ".." and the descriptor that opendir itself uses, so only the difference
// between two calls means anything. With descriptors 0, 1 and 2 open it gives 6.
int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

TEST(DirectorySearch, ASearchLeftEarlyIsEndedWithItsRecord)
{
    TempFolder folder;
    const int before = OpenDescriptors();
    {
        // FindClose is left out on purpose: the record's destructor has to end the search. The
        // check for one more descriptor shows that the search really holds one, without which the
        // last comparison would prove nothing.
        TSearchRec rec;
        ASSERT_EQ(FindFirst(folder.Path() + "/*", faAnyFile, rec), 0);
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(Entries, DeleteFileRemovesFilesAndLinksButNoFolder)
{
    EXPECT_TRUE(DeleteFile(readOnly));   // the folder's permission decides, not the file's
    EXPECT_FALSE(DeleteFile(sub));
    EXPECT_TRUE(DirectoryExists(sub));
    EXPECT_FALSE(DeleteFile(folder / "missing"));

    // A link to a folder goes the way of a file, because the link itself is not a folder.
    EXPECT_TRUE(DeleteFile(linkToFolder));
    EXPECT_TRUE(DeleteFile(dangling));
    EXPECT_TRUE(DeleteFile(linkToFile));
    EXPECT_TRUE(FileExists(subFile));   // what the links pointed to is untouched
    EXPECT_TRUE(FileExists(file));
}

TEST_F(Entries, RemoveDirRemovesOnlyAnEmptyFolder)
{
    // Refused while inner.txt is inside; the same call succeeds below once that file is gone.
    EXPECT_FALSE(RemoveDir(sub));
    EXPECT_FALSE(RemoveDir(linkToFolder));
    EXPECT_FALSE(RemoveDir(file));
    EXPECT_TRUE(DeleteFile(subFile));
    EXPECT_TRUE(RemoveDir(sub));
    EXPECT_FALSE(DirectoryExists(sub));
}

TEST_F(Entries, ArchiveAloneMakesAFileWritableAndLeavesLinkTargetsAlone)
{
    // The new set replaces the old one, so leaving out faReadOnly is what makes the file writable.
    EXPECT_EQ(FileSetAttr(readOnly, faArchive), 0);
    EXPECT_EQ(Search(folder.Path() + "/*").at("readonly.txt"), faArchive);

    struct stat info {};
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // Success is reported for a link although its target keeps mode 0444, which the stat below,
    // following the link, confirms.
    EXPECT_EQ(FileSetAttr(linkToFile, faArchive), 0);
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);

    EXPECT_NE(FileSetAttr(folder / "missing", faArchive), 0);
}

// Without root's override, a folder without permissions can be emptied once its attributes are
// set to archive alone.
int EmptyLockedFolder(void* context)
{
    const std::string& locked = *static_cast<std::string*>(context);
    // With mode 0 the folder can be neither searched nor changed, so this delete has to fail. If
    // it succeeds, the process still has root's override and the later steps would show nothing.
    if (DeleteFile(locked + "/inner.txt"))
        return 1;   // the permissions did not hold
    if (FileSetAttr(locked, faArchive) != 0)
        return 2;
    // The order matters, since only an empty folder can be removed. The || stops at the first
    // failure.
    if (!DeleteFile(locked + "/inner.txt") || !RemoveDir(locked))
        return 3;
    return 0;
}

TEST(SetAttributes, ArchiveAloneOpensALockedFolder)
{
    TempFolder folder;
    std::string locked = folder / "locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    folder.Write("locked/inner.txt", "x");
    // Locked only after the inner file is written, as an owner without root's override could not
    // create it afterwards.
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // The code tells which step failed, from 1 to 3. A negative one, given when no such process
    // can be made, fails the test too.
    EXPECT_EQ(RunWithoutPrivileges(EmptyLockedFolder, &locked), 0);
}

struct PathCase {
    const char* path;
    const char* withDelimiter;
    const char* folderPart;
};

// The folder part runs up to and including the last '/', and is empty when there is none. Doubled
// separators are kept as they are. An empty path with the delimiter added becomes "/", the root
// folder, which a caller has to rule out beforehand if it means no folder.
TEST(Paths, TrailingDelimiterAndFolderPart)
{
    const PathCase cases[] = {
        {"/opt/gridscribe/gridscribe", "/opt/gridscribe/gridscribe/", "/opt/gridscribe/"},
        {"/opt/gridscribe/", "/opt/gridscribe/", "/opt/gridscribe/"},
        {"/opt//temp", "/opt//temp/", "/opt//"},
        {"/name", "/name/", "/"},
        {"name", "name/", ""},
        {"", "/", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(IncludeTrailingPathDelimiter(c.path), c.withDelimiter) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folderPart) << c.path;
    }
}

} // namespace
