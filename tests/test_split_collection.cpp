// SplitCollection: the chunk files a collection is cut into, ChunkCount, and what a failed file
// operation leaves behind. Real files in a real scratch folder.

#include "app/Globals.h"
#include "document/ChunkBytes.h"
#include "document/Document.h"
#include "document/SplitCollection.h"
#include "platform/EInOutError.h"
#include "platform/FileDescriptor.h"
#include "platform/TextFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

using Files = std::map<std::string, std::string>;   // name in the scratch folder -> content

// A value ChunkCount cannot reach in these tests, to see whether a run changed it.
constexpr int kOldChunkCount = 77;

class SplitCollectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppDir = folder.Path() + "/";
        fs::create_directory(Scratch());
        ChunkCount = kOldChunkCount;
    }

    std::string Scratch() const { return folder / "temp"; }

    // Every entry of the scratch folder with its content; a folder shows as "<folder>".
    Files ScratchFiles() const
    {
        Files files;
        for (const fs::directory_entry& entry : fs::directory_iterator(Scratch())) {
            const std::string name = entry.path().filename().string();
            files[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path().string());
        }
        return files;
    }

    int Split(std::string_view collection)
    {
        SplitCollection(folder.Write("collection.txt", collection));
        return ChunkCount;
    }

    // The same through a reader of a few bytes at a time with lines held only up to two bytes,
    // so that nearly every line is taken piece by piece and read again when it is written; the
    // scratch folder is emptied first.
    int SplitInPieces(std::string_view collection)
    {
        fs::remove_all(Scratch());
        fs::create_directory(Scratch());
        TTextReader reader(folder.Write("collection.txt", collection), 5);
        const TFileDescriptor scratch(::open(Scratch().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        SplitCollection(reader, {scratch.Get(), Scratch()}, {}, 2);
        return ChunkCount;
    }

    TempFolder folder;
};

struct SplitCase {
    const char* name;
    std::string_view collection;
    Files chunks;
    int chunkCount;
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.name;
}

const SplitCase kSplits[] = {
    {"WorkedExample",
     "Gliders\nThree of them\nbo$\n2bo$\n3o!\nThe next one\n.O.\nOOO\nThat is all\n",
     {{"1.txt", "Gliders\r\nThree of them\r\n"},
      {"1.lif", "bo$\r\n2bo$\r\n3o!\r\n"},
      {"2.txt", "The next one\r\n"},
      {"2.lif", ".O.\r\nOOO\r\n"},
      {"3.txt", "That is all\r\n"}},
     3},
    {"EmptyCollection", "", {{"1.txt", ""}}, 1},
    {"OnlyWhiteSpaceAndControlBytes", " \t\r\n\r\n\x01\x1F \n\0\n"sv, {{"1.txt", ""}}, 1},
    {"ProseOnly", "first line\nsecond line\n", {{"1.txt", "first line\r\nsecond line\r\n"}}, 1},
    {"PatternsOnly", "..*\n**.\n", {{"1.txt", ""}, {"1.lif", "..*\r\n**.\r\n"}}, 1},
    {"PatternsFirst",
     "3o!\nA blinker\n",
     {{"1.txt", ""}, {"1.lif", "3o!\r\n"}, {"2.txt", "A blinker\r\n"}},
     2},
    {"ProseLineBetweenPatternLinesStartsAChunk",
     "Two halves\nbo$\nnot a pattern\n3o!\n",
     {{"1.txt", "Two halves\r\n"}, {"1.lif", "bo$\r\n"}, {"2.txt", "not a pattern\r\n"}, {"2.lif", "3o!\r\n"}},
     2},
    {"IndentationAndBlankLinesDroppedTrailingBlanksKept",
     "  \tIndented prose  \n\n\n   OOO \t\n\t\tmore prose\t\n",
     {{"1.txt", "Indented prose  \r\n"}, {"1.lif", "OOO \t\r\n"}, {"2.txt", "more prose\t\r\n"}},
     2},
    {"EveryLineEndBecomesCrLfTheLastOneToo",
     "cr\rlf\ncrlf\r\nOO\r\rOO",
     {{"1.txt", "cr\r\nlf\r\ncrlf\r\n"}, {"1.lif", "OO\r\nOO\r\n"}},
     1},
    {"BytesCopiedAsTheyAre",
     "\x02\x03\xCF\xF0\xE8\xE2\xB3\xF2 \0 \x98\xFF\nOO\0O\n"sv,
     {{"1.txt", "\xCF\xF0\xE8\xE2\xB3\xF2 \0 \x98\xFF\r\n"s}, {"1.lif", "OO\0O\r\n"s}},
     1},
};

class SplitCases : public SplitCollectionTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(SplitCases, WritesTheChunkFiles)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(Split(c.collection), c.chunkCount);
    EXPECT_EQ(ScratchFiles(), c.chunks);
    EXPECT_EQ(SplitInPieces(c.collection), c.chunkCount);
    EXPECT_EQ(ScratchFiles(), c.chunks);
}

// The bytes the split keeps of a file are the file's bytes exactly, as long as the share lasts;
// a file beyond it is kept by nobody but the folder, and a file never made is known as such.
TEST_P(SplitCases, KeepsTheBytesItWritesWhileTheyFit)
{
    const SplitCase& c = GetParam();
    const std::string path = folder.Write("collection.txt", c.collection);
    const TFileDescriptor scratch(::open(Scratch().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const std::size_t most : {TChunkBytes::kMostKept, std::size_t{14}, std::size_t{0}}) {
        SCOPED_TRACE("keeping " + std::to_string(most) + " bytes");
        TChunkBytes kept(most);
        TTextReader collection(path);
        SplitCollection(collection, {scratch.Get(), Scratch(), &kept});
        std::size_t held = 0;
        for (const auto& [name, bytes] : ScratchFiles()) {
            EXPECT_TRUE(kept.Made(name)) << name;
            const std::optional<std::string_view> copy = kept.Kept(name);
            if (copy) {
                EXPECT_EQ(*copy, bytes) << name;
                held += copy->size();
            }
            EXPECT_TRUE(copy || most < TChunkBytes::kMostKept) << name;
        }
        EXPECT_LE(held, most);
        EXPECT_FALSE(kept.Made(ChunkName(ChunkCount + 1, ".txt")));
        kept.Forget(1);
        EXPECT_FALSE(kept.Kept("1.txt") || kept.Kept("1.lif"));
        EXPECT_TRUE(kept.Made("1.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Collections, SplitCases, testing::ValuesIn(kSplits),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST_F(SplitCollectionTest, ChunkNumbersHaveNoLeadingZeros)
{
    std::string collection;
    Files expected;
    for (int n = 1; n <= 10; ++n) {
        const std::string number = std::to_string(n);
        collection += "chunk " + number + "\n" + number + "O\n";
        expected[number + ".txt"] = "chunk " + number + "\r\n";
        expected[number + ".lif"] = number + "O\r\n";
    }
    EXPECT_EQ(Split(collection), 10);
    EXPECT_EQ(ScratchFiles(), expected);
}

// Lines far longer than any buffer of the reader or the writer stay whole.
TEST_F(SplitCollectionTest, LongLinesStayWhole)
{
    const std::string prose = "x" + std::string(3 << 20, '-');
    const std::string pattern = std::string(3 << 20, 'o') + "!";
    EXPECT_EQ(Split(prose + "\r\n" + pattern), 1);
    EXPECT_EQ(ScratchFiles(), (Files{{"1.txt", prose + "\r\n"}, {"1.lif", pattern + "\r\n"}}));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// A line many times longer than the memory the split may take is split all the same: in a child
// process whose address space may grow by a third of the line, lines of 96 MiB of prose, of a
// pattern and of prose in UTF-8 each go whole into their chunk file, after a "#P" line that waits
// for them.
TEST_F(SplitCollectionTest, LinesLongerThanItsMemorySplitWhole)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
    constexpr std::size_t kLine = std::size_t{96} << 20;
    const std::string prose = "x" + std::string(kLine, '-');
    const std::string pattern = std::string(kLine, 'o');
    const std::string utf8 = "\xC3\xA9" + std::string(kLine, '.');
    const std::string collection = folder.Write("collection.txt", "#P 1 1\n" + prose + "\n" + pattern + "\n" + utf8);
    const std::string scratch = Scratch();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t most = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + kLine / 3;
        const rlimit limit{most, most};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            SplitCollection(collection);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ScratchFiles(), (Files{{"1.txt", "#P 1 1\r\n" + prose + "\r\n"}, {"1.lif", pattern + "\r\n"},
                                     {"2.txt", utf8 + "\r\n"}}));
}

// A chunk file of this run replaces an older one of that name, a read-only one too, and is never
// written through one: a second name of a file elsewhere keeps that file as it was. Any other
// file stays as it was.
TEST_F(SplitCollectionTest, ReplacesItsOwnFilesAndLeavesOthersAlone)
{
    WriteBytes(Scratch() + "/2.txt", std::string(10000, 'z'));
    ::chmod((Scratch() + "/2.txt").c_str(), 0444);
    WriteBytes(Scratch() + "/2.lif", "old pattern\r\n");
    WriteBytes(Scratch() + "/notes.txt", "keep me");
    fs::create_hard_link(folder.Write("elsewhere.txt", "someone else's"), Scratch() + "/1.lif");
    EXPECT_EQ(Split("intro\nOO\nend\n"), 2);
    EXPECT_EQ(ScratchFiles(), (Files{{"1.txt", "intro\r\n"},
                                     {"1.lif", "OO\r\n"},
                                     {"2.txt", "end\r\n"},
                                     {"2.lif", "old pattern\r\n"},
                                     {"notes.txt", "keep me"}}));
    EXPECT_EQ(ReadBytes(folder / "elsewhere.txt"), "someone else's");
}

// --- Failures -------------------------------------------------------------------------------

// What a failing run must show, checked in a child process that has lost root's power to
// override permission bits; the child reports the first check that failed.
struct FailingRun {
    std::string collection;
    std::string failingFile;   // the file the message must name
    int error;                 // the reason the message must give
    int chunkCount;            // ChunkCount after the failure
};

enum FailureCheck { kAsExpected, kNoException, kOtherException, kWrongMessage, kWrongChunkCount, kFileLeftOpen };

int OpenFileCount()
{
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

int SplitFailing(void* context)
{
    const FailingRun& run = *static_cast<const FailingRun*>(context);
    const int openBefore = OpenFileCount();
    try {
        SplitCollection(run.collection);
        return kNoException;
    } catch (const EInOutError& error) {
        const std::string message = error.what();
        if (message.find(run.failingFile) == std::string::npos
            || message.find(std::strerror(run.error)) == std::string::npos)
            return kWrongMessage;
    } catch (...) {
        return kOtherException;
    }
    if (ChunkCount != run.chunkCount)
        return kWrongChunkCount;
    if (OpenFileCount() != openBefore)
        return kFileLeftOpen;
    return kAsExpected;
}

struct FailureCase {
    const char* name;
    void (*prepare)(const TempFolder& folder);   // sets the scene beside an ordinary collection
    const char* collection;                      // in the test folder
    const char* failingChunk;                    // the chunk file that fails; null: the collection
    int error;
    int chunkCount;
    Files chunks;   // the scratch folder afterwards
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

void Nothing(const TempFolder&) {}

const FailureCase kFailures[] = {
    {"MissingCollection", Nothing, "missing.txt", nullptr, ENOENT, kOldChunkCount, {}},
    {"CollectionIsAFolder", [](const TempFolder& f) { fs::create_directory(f / "folder.txt"); },
     "folder.txt", nullptr, EISDIR, kOldChunkCount, {}},
    {"UnreadableCollection", [](const TempFolder& f) { ::chmod((f / "collection.txt").c_str(), 0200); },
     "collection.txt", nullptr, EACCES, kOldChunkCount, {}},
    {"UnwritableScratchFolder", [](const TempFolder& f) { ::chmod((f / "temp").c_str(), 0500); },
     "collection.txt", "1.txt", EACCES, kOldChunkCount, {}},
    {"PatternChunkFileCannotBeCreated", [](const TempFolder& f) { fs::create_directory(f / "temp/1.lif"); },
     "collection.txt", "1.lif", EISDIR, 1, {{"1.txt", "intro\r\n"}, {"1.lif", "<folder>"}}},
    {"ProseChunkFileCannotBeCreated", [](const TempFolder& f) { fs::create_directory(f / "temp/2.txt"); },
     "collection.txt", "2.txt", EISDIR, 2,
     {{"1.txt", "intro\r\n"}, {"1.lif", "OO\r\n"}, {"2.txt", "<folder>"}}},
};

class FailureCases : public SplitCollectionTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailureCases, RaisesAndKeepsWhatWasDone)
{
    const FailureCase& c = GetParam();
    folder.Write("collection.txt", "intro\nOO\nend\n");
    c.prepare(folder);
    const std::string collection = folder / c.collection;
    // The message names the path as it was opened, the doubled separator of a chunk file included.
    FailingRun run{collection, c.failingChunk ? ScratchFolder() + "/" + c.failingChunk : collection, c.error,
                   c.chunkCount};
    EXPECT_EQ(RunWithoutPrivileges(SplitFailing, &run), kAsExpected)
        << "1 no exception, 2 other exception, 3 message lacks file or reason, 4 ChunkCount, 5 file left open";
    fs::permissions(Scratch(), fs::perms::owner_all);
    EXPECT_EQ(ScratchFiles(), c.chunks);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureCases, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(SplitCollectionTest, MissingScratchFolderRaisesBeforeChunkCountIsSet)
{
    fs::remove(Scratch());
    FailingRun run{folder.Write("collection.txt", "OO\n"), ChunkFileName(1, ".txt"), ENOENT, kOldChunkCount};
    EXPECT_EQ(RunWithoutPrivileges(SplitFailing, &run), kAsExpected);
    EXPECT_FALSE(fs::exists(Scratch()));
}

// A scratch folder on a file system of 64 KiB fills up while the second pattern chunk is written;
// the failure shows when that file is closed at the change back to prose, before ChunkCount is
// raised for the third chunk. Needs the right to mount, so it runs as root only.
TEST_F(SplitCollectionTest, FullDiskRaisesAndKeepsChunkCountReached)
{
    if (::mount("tmpfs", Scratch().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{Scratch()};

    std::string big;
    while (big.size() < 200 * 1024)
        big += "bo$2bo$3o!\n";
    FailingRun run{folder.Write("collection.txt", "intro\nOO\nmiddle\n" + big + "after\n"),
                   ChunkFileName(2, ".lif"), ENOSPC, 2};
    EXPECT_EQ(RunWithoutPrivileges(SplitFailing, &run), kAsExpected);
    const Files files = ScratchFiles();
    EXPECT_EQ(files.count("3.txt"), 0u);
    EXPECT_EQ(files.at("2.txt"), "middle\r\n");
}

// Runs below header lines, and collections in either encoding: each case the chunk files the
// split writes, and how it took each pattern chunk file's lines.
struct RunCase {
    const char* name;
    std::string collection;
    Files files;
    std::vector<TPatternRun> runs;   // of chunks 1, 2, ...
    TTextEncoding encoding = TTextEncoding::Windows1251;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitRuns : public SplitCollectionTest, public testing::WithParamInterface<RunCase> {};

TEST_P(SplitRuns, TakeTheirLinesWhole)
{
    const RunCase& c = GetParam();
    for (const bool pieces : {false, true}) {
        SCOPED_TRACE(pieces ? "in pieces" : "whole");
        pieces ? SplitInPieces(c.collection) : Split(c.collection);
        EXPECT_EQ(ScratchFiles(), c.files);
        ASSERT_EQ(ChunkCount, static_cast<int>(c.runs.size()));
        for (int n = 1; n <= ChunkCount; ++n)
            EXPECT_EQ(Document.RunOf(n), c.runs[static_cast<std::size_t>(n) - 1]) << "chunk " << n;
        EXPECT_EQ(Document.Encoding, c.encoding);
    }
}

constexpr TPatternRun kLines = TPatternRun::Classified;

const RunCase kRunCases[] = {
    {"HeadedRleTakesLinesTheClassifierCallsProse", "x = 3, y = 1\n3A\n!\nafter\n",
     {{"1.txt", "x = 3, y = 1\r\n"}, {"1.lif", "3A\r\n!\r\n"}, {"2.txt", "after\r\n"}},
     {TPatternRun::HeadedRle, kLines}},
    {"HeadedRleAfterPatternLinesStartsItsOwnChunk", "OO\nx = 1, y = 1\no!\n",
     {{"1.txt", ""}, {"1.lif", "OO\r\n"}, {"2.txt", "x = 1, y = 1\r\n"}, {"2.lif", "o!\r\n"}},
     {kLines, TPatternRun::HeadedRle}},
    {"SizeLineWithoutEndMarkIsTakenLineByLine", "x = 3, y = 1\n3o\n12\n",
     {{"1.txt", "x = 3, y = 1\r\n"}, {"1.lif", "3o\r\n"}, {"2.txt", "12\r\n"}}, {kLines, kLines}},
    // Comment lines just above a size line are prose, even those that read as pattern lines.
    {"CommentLinesAboveASizeLineAreProse", "#N BOAT\n#C 2o$obo$bo!\nx = 3, y = 3\n2o$obo$bo!\n",
     {{"1.txt", "#N BOAT\r\n#C 2o$obo$bo!\r\nx = 3, y = 3\r\n"}, {"1.lif", "2o$obo$bo!\r\n"}},
     {TPatternRun::HeadedRle}},
    {"CommentLinesElsewhereAreJudged", "#C 2o$obo$bo!\nThat was a boat.\n",
     {{"1.txt", ""}, {"1.lif", "#C 2o$obo$bo!\r\n"}, {"2.txt", "That was a boat.\r\n"}}, {kLines, kLines}},
    {"PositionLinesJoinThePictureBelowThem", "#Life 1.05\n#P 1 1\n.*.\n#P 5 5\n*.*\n",
     {{"1.txt", "#Life 1.05\r\n"}, {"1.lif", "#P 1 1\r\n.*.\r\n#P 5 5\r\n*.*\r\n"}}, {kLines}},
    {"PositionLineWithoutPictureBelowStaysProse", ".*.\n#P 1 1\nend\n",
     {{"1.txt", ""}, {"1.lif", ".*.\r\n"}, {"2.txt", "#P 1 1\r\nend\r\n"}}, {kLines, kLines}},
    {"Life106Coordinates", "#Life 1.06\n0 1\n-1 2\n1 1\nend\n",
     {{"1.txt", "#Life 1.06\r\n"}, {"1.lif", "0 1\r\n-1 2\r\n1 1\r\n"}, {"2.txt", "end\r\n"}},
     {TPatternRun::Life106, kLines}},
    {"MacrocellLines", "[M2] (golly 3.3)\n#R B3/S23\n$$$$$$$**$\n*.*$.*$\n4 0 1 0 2\nThe boat.\n",
     {{"1.txt", "[M2] (golly 3.3)\r\n"}, {"1.lif", "#R B3/S23\r\n$$$$$$$**$\r\n*.*$.*$\r\n4 0 1 0 2\r\n"},
      {"2.txt", "The boat.\r\n"}},
     {TPatternRun::Macrocell, kLines}},
    // Letters beyond ASCII make prose in a UTF-8 collection, whatever bytes they are made of.
    {"Utf8ProseStaysProse",
     "\xD0\xA0\xD0\xB0\xD0\xB4\xD0\xB0 \xD0\xB1\xD0\xB0\xD1\x87\xD0\xB8\xD1\x82\xD0\xB8.\n.*.\n"
     "\xD0\xAD\xD1\x82\xD0\xBE \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C.\n",
     {{"1.txt", "\xD0\xA0\xD0\xB0\xD0\xB4\xD0\xB0 \xD0\xB1\xD0\xB0\xD1\x87\xD0\xB8\xD1\x82\xD0\xB8.\r\n"},
      {"1.lif", ".*.\r\n"},
      {"2.txt", "\xD0\xAD\xD1\x82\xD0\xBE \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C.\r\n"}},
     {kLines, kLines}, TTextEncoding::Utf8},
    // In Windows-1251 the bytes are judged as ever: capitals and a full stop make a pattern line.
    {"Windows1251CapitalsStayAPatternLine", "\xCA\xB3\xED\xE5\xF6\xFC:\n\xCA\xB2\xCD\xC5\xD6\xDC.\n",
     {{"1.txt", "\xCA\xB3\xED\xE5\xF6\xFC:\r\n"}, {"1.lif", "\xCA\xB2\xCD\xC5\xD6\xDC.\r\n"}}, {kLines}},
    {"Utf8CapitalsAreProse", "\xD0\x9A\xD1\x96\xD0\xBD\xD0\xB5\xD1\x86\xD1\x8C:\n\xD0\x9A\xD0\x86\xD0\x9D\xD0\x95\xD0\xA6\xD0\xAC.\n",
     {{"1.txt", "\xD0\x9A\xD1\x96\xD0\xBD\xD0\xB5\xD1\x86\xD1\x8C:\r\n\xD0\x9A\xD0\x86\xD0\x9D\xD0\x95\xD0\xA6\xD0\xAC.\r\n"}},
     {kLines}, TTextEncoding::Utf8},
    // A character beyond ASCII decides the encoding even where no line is judged by the classifier.
    {"MultiByteOnlyInsideARunDecidesTheEncoding", "[M2]\n#C \xC3\xA9t\xC3\xA9\n*$\n",
     {{"1.txt", "[M2]\r\n"}, {"1.lif", "#C \xC3\xA9t\xC3\xA9\r\n*$\r\n"}}, {TPatternRun::Macrocell}, TTextEncoding::Utf8},
    // One malformed byte anywhere, even after the lines it would decide, keeps the whole
    // collection in Windows-1251.
    {"MalformedByteLaterKeepsWindows1251", "\xD0\x9A\xD0\x86\xD0\x9D\xD0\x95\xD0\xA6\xD0\xAC.\nprose \xFF\n",
     {{"1.txt", ""}, {"1.lif", "\xD0\x9A\xD0\x86\xD0\x9D\xD0\x95\xD0\xA6\xD0\xAC.\r\n"}, {"2.txt", "prose \xFF\r\n"}},
     {kLines, kLines}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitRuns, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
