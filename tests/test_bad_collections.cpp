// Bad collections through the real File, Open of a shown window. For every case: no crash, the
// message the case calls for (or none), the window still usable afterwards (a good collection
// opens and shows, and Close empties the scratch folder), and nothing outside the scratch folder
// changed.

#include "app/Globals.h"
#include "components/CellDraw.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <linux/capability.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kGoodCollection = "A glider:\r\nbo$2bo$3o!\r\n";

// Every entry below `root` but the scratch folder and what it holds: type, permissions and
// content, so that a changed, added or lost file shows. Symbolic links are recorded, never
// followed. Paths in `own` are left out: the case changes them itself.
using Snapshot = std::map<std::string, std::string>;

Snapshot Outside(const std::string& root, const std::set<std::string>& own = {})
{
    Snapshot entries;
    const fs::path scratch = fs::path(root) / "temp";
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        if (path == scratch) {
            it.disable_recursion_pending();
            continue;
        }
        if (own.contains(path.string()))
            continue;
        const fs::file_status status = fs::symlink_status(path);
        const auto permissions = static_cast<unsigned>(status.permissions());
        std::string& entry = entries[path.string()];
        entry = std::to_string(static_cast<int>(status.type())) + " " + std::to_string(permissions) + " ";
        if (fs::is_symlink(status))
            entry += fs::read_symlink(path).string();
        else if (fs::is_regular_file(status) && (permissions & 0400))
            entry += ReadBytes(path.string());
    }
    return entries;
}

// Root's power to read and write whatever the permission bits say, taken from the calling thread
// while it lasts (the GUI thread, which opens every file), so that permission cases mean the same
// as root and as a user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        if (::geteuid() != 0)
            return;
        ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok_ = ok_ && ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (ok_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    bool Ok() const { return ok_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

struct Scene {
    FormFixture& fixture;
    TempFolder& outside;
    std::function<void()> repair = nullptr;   // makes things usable again, when a case broke them
    std::set<std::string> own = {};           // what the case itself changes during the Open
};

struct BadCollection {
    const char* name;
    // Sets the case up and returns the path the dialog is answered with.
    std::function<std::string(Scene&)> prepare;
    // A part of the message the Open must show; empty for an Open that shows no message.
    std::string message;
    // The chunk count after the Open; -1 when the case has its own checks of it.
    int chunks;
    std::function<void(Scene&)> check = nullptr;
};

std::string Write(Scene& scene, const std::string& bytes)
{
    return scene.fixture.Temp().Write("collection.txt", bytes);
}

std::function<std::string(Scene&)> Collection(std::string bytes)
{
    return [bytes = std::move(bytes)](Scene& scene) { return Write(scene, bytes); };
}

TCellDraw& Board(int n)
{
    return *BoardViews.at(static_cast<std::size_t>(n));
}

// The window still works after a bad collection: a good one opens without a message and shows
// its board, and Close runs.
void ExpectGoodOpenAndClose(FormFixture& fixture)
{
    FormFixture::Messages().clear();
    fixture.Open(kGoodCollection);
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    ASSERT_EQ(ChunkCount, 1);
    EXPECT_EQ(Board(1).Cell(2, 1), 1);
    fixture.Form().close1->trigger();
    FormFixture::Settle();
}

// A count too large for an Integer is taken as the largest one, 2147483647: the board's figures
// stop there, the view holds only the part it can show, and shows the cells of that part.
void CheckRunOfTheLargestCount()   // 'b' + count + 'o$o!'
{
    const TCellDraw& board = Board(1);
    EXPECT_EQ(board.BoardWidth(), 2147483647);
    EXPECT_EQ(board.BoardHeight(), 4);
    EXPECT_LE(board.width(), 32767);
    EXPECT_EQ(board.Cell(2, 1), 1);
    EXPECT_EQ(board.Cell(800, 1), 1);
    EXPECT_EQ(board.Cell(board.HeldColumns() - 1, 1), 1);
    EXPECT_EQ(board.Cell(1, 2), 1);
}

void CheckRowEndOfTheLargestCount()   // 'bo' + count + '$o!': the row-end width counts it too
{
    const TCellDraw& board = Board(1);
    EXPECT_EQ(board.BoardWidth(), 2147483647);
    EXPECT_EQ(board.BoardHeight(), 2147483647);
    EXPECT_LE(board.width(), 32767);
    EXPECT_LE(board.height(), 32767);
    EXPECT_EQ(board.Cell(2, 1), 1);
    EXPECT_EQ(board.Cell(1, 2), 0);
}

const BadCollection kCases[] = {
    {"EmptyFile", Collection(""), "", 1,
     [](Scene&) {
         EXPECT_EQ(MemoViews.at(1)->height(), 0);
         EXPECT_EQ(Board(1).size(), QSize(0, 0));
     }},
    {"NulBytes", Collection(std::string(65536, '\0')), "", 1,
     [](Scene&) { EXPECT_EQ(MemoViews.at(1)->height(), 0); }},
    {"RandomBinary",
     [](Scene& scene) {
         std::mt19937 random(20261222);
         std::string bytes(256 * 1024, '\0');
         for (char& byte : bytes)
             byte = static_cast<char>(random());
         return Write(scene, bytes);
     },
     "", -1, [](Scene&) { EXPECT_GE(ChunkCount, 1); }},
    {"ProseLineOf5MiB", Collection(Repeat("a line of prose that never ends ", 5 * 1024 * 1024 / 32) + "\r\n"),
     "", 1,
     [](Scene&) {
         // Wrapped at the box's width, every display line holds a few dozen characters.
         EXPECT_GT(MemoViews.at(1)->height(), 14 * 50'000);
     }},
    // Lines without a break opportunity wrap anywhere, in time linear in their length; a box
    // this large never becomes an editor that would freeze, and stays read-only.
    {"ProseLineOf1MiBWithoutABreak", Collection(std::string(1 << 20, 'a') + "\r\n"), "", 1,
     [](Scene&) {
         EXPECT_GT(MemoViews.at(1)->height(), 14 * 10'000);
         EXPECT_FALSE(MemoViews.at(1)->Editable());
     }},
    {"EightyProseLinesOf64KiBWithoutABreak",
     Collection(Repeat(std::string(64 * 1024, 'a') + "\r\n", 40) + Repeat(std::string(64 * 1024, '-') + "\r\n", 40)), "", 1,
     [](Scene&) { EXPECT_GT(MemoViews.at(1)->height(), 14 * 80 * 500); }},
    {"TwentyThousandOneLineChunks", Collection(Repeat("prose\r\nbo$2bo$3o!\r\n", 20'000)), "", 20'000,
     [](Scene&) {
         EXPECT_EQ(Board(20'000).Cell(2, 1), 1);
         EXPECT_EQ(Board(20'000).y(), 3 + 19'999 * 81 + 14 + 2);
     }},
    {"RunCountOf2To31", Collection("b2147483648o$o!\r\n"), "", 1, [](Scene&) { CheckRunOfTheLargestCount(); }},
    {"RowEndCountOf2To31", Collection("bo2147483648$o!\r\n"), "", 1,
     [](Scene&) { CheckRowEndOfTheLargestCount(); }},
    {"RunCountOf10To30", Collection("b1000000000000000000000000000000o$o!\r\n"), "", 1,
     [](Scene&) { CheckRunOfTheLargestCount(); }},
    {"RowEndCountOf10To30", Collection("bo1000000000000000000000000000000$o!\r\n"), "", 1,
     [](Scene&) { CheckRowEndOfTheLargestCount(); }},
    {"RowsOf99999999", Collection("bo$\r\n" + Repeat("99999999$\r\n", 40) + "o!\r\n"), "", 1,
     [](Scene&) {
         const TCellDraw& board = Board(1);
         EXPECT_EQ(board.BoardHeight(), 2147483647);   // 40 x 99,999,999 rows pass the largest Integer
         EXPECT_EQ(board.Cell(2, 1), 1);
         EXPECT_LE(board.height(), 32767);
     }},
    {"Life105LineOf100000Characters", Collection(Repeat(".*", 50'000) + "\r\n"), "", 1,
     [](Scene&) {
         const TCellDraw& board = Board(1);
         EXPECT_EQ(board.BoardWidth(), 100'002);
         EXPECT_EQ(board.BoardHeight(), 4);
         EXPECT_EQ(board.Cell(800, 1), 1);
         EXPECT_EQ(board.Cell(802, 1), 1);   // past 800 columns as well
         EXPECT_EQ(board.Cell(801, 1), 0);
         EXPECT_LE(board.width(), 32767);
     }},
    // The dialog does not take a folder for a file: Enter on a folder's name opens the folder in
    // the dialog, and a user who then cancels has chosen nothing.
    {"CollectionThatIsAFolder",
     [](Scene& scene) {
         const std::string path = scene.fixture.Temp() / "folder.txt";
         fs::create_directory(path);
         WriteBytes(path + "/inside.txt", kGoodCollection);
         return path;
     },
     "", 0, [](Scene&) { EXPECT_TRUE(BoardViews.empty()); }},
    {"CollectionWithoutReadPermission",
     [](Scene& scene) {
         const std::string path = Write(scene, kGoodCollection);
         ::chmod(path.c_str(), 0200);
         scene.repair = [path] { ::chmod(path.c_str(), 0600); };
         return path;
     },
     "Permission denied", 0},
    {"CollectionDeletedBetweenTheDialogAndTheSplit",
     [](Scene& scene) {
         const std::string path = Write(scene, kGoodCollection);
         scene.own.insert(path);
         FormFixture::AnswerWith(path, [path] { fs::remove(path); });
         return std::string();
     },
     "No such file or directory", 0},
    {"ScratchFolderMissing",
     [](Scene& scene) {
         fs::remove(scene.fixture.Scratch());
         scene.repair = [&scene] { fs::create_directory(scene.fixture.Scratch()); };
         return Write(scene, kGoodCollection);
     },
     "No such file or directory", 0,
     [](Scene& scene) { EXPECT_FALSE(fs::exists(scene.fixture.Scratch())); }},
    {"ScratchFolderIsAFile",
     [](Scene& scene) {
         fs::remove(scene.fixture.Scratch());
         WriteBytes(scene.fixture.Scratch(), "not a folder");
         scene.repair = [&scene] {
             EXPECT_EQ(ReadBytes(scene.fixture.Scratch()), "not a folder");
             fs::remove(scene.fixture.Scratch());
             fs::create_directory(scene.fixture.Scratch());
         };
         return Write(scene, kGoodCollection);
     },
     "Not a directory", 0},
    {"ScratchFolderHoldsALinkToAFolderOutside",
     [](Scene& scene) {
         scene.outside.Write("keep.txt", "outside, and must stay");
         fs::create_directory(scene.outside / "sub");
         scene.outside.Write("sub/keep.lif", "bo$2bo$3o!\r\n");
         fs::create_directory_symlink(scene.outside.Path(), scene.fixture.Scratch() + "/link");
         return Write(scene, kGoodCollection);
     },
     "", 1,
     [](Scene& scene) { EXPECT_TRUE(fs::is_symlink(scene.fixture.Scratch() + "/link")); }},
    // The scratch folder must be a real folder that no one else can write to; otherwise the Open
    // says so and writes nothing, here or through a link.
    {"ScratchFolderIsALinkToAFolderOutside",
     [](Scene& scene) {
         scene.outside.Write("1.txt", "the user's own, and must stay");
         fs::remove(scene.fixture.Scratch());
         fs::create_directory_symlink(scene.outside.Path(), scene.fixture.Scratch());
         scene.repair = [&scene] {
             fs::remove(scene.fixture.Scratch());
             fs::create_directory(scene.fixture.Scratch());
         };
         return Write(scene, kGoodCollection);
     },
     "is a symbolic link", 0},
    {"ScratchFolderWritableByOthers",
     [](Scene& scene) {
         ::chmod(scene.fixture.Scratch().c_str(), 0777);
         scene.repair = [&scene] { ::chmod(scene.fixture.Scratch().c_str(), 0755); };
         return Write(scene, kGoodCollection);
     },
     "other users can write to it", 0,
     [](Scene& scene) { EXPECT_TRUE(EmptyButItsLock(scene.fixture.Scratch())); }},
    // A collection that is one of the scratch folder's files, by any path or name, is refused
    // before anything is written, and stays as it was.
    {"CollectionIsAChunkFileName",
     [](Scene& scene) { return scene.fixture.Temp().Write("temp/1.txt", kGoodCollection); },
     "scratch folder", 0,
     [](Scene& scene) { EXPECT_EQ(ReadBytes(scene.fixture.Scratch() + "/1.txt"), kGoodCollection); }},
    {"CollectionDeepInTheScratchFolderThroughALink",
     [](Scene& scene) {
         fs::create_directories(scene.fixture.Scratch() + "/sub");
         scene.fixture.Temp().Write("temp/sub/1.lif", kGoodCollection);
         fs::create_directory_symlink(scene.fixture.Scratch(), scene.outside / "way in");
         return scene.outside / "way in/sub/1.lif";
     },
     "scratch folder", 0,
     [](Scene& scene) { EXPECT_EQ(ReadBytes(scene.fixture.Scratch() + "/sub/1.lif"), kGoodCollection); }},
    {"CollectionWithASecondNameInTheScratchFolder",
     [](Scene& scene) {
         const std::string path = Write(scene, kGoodCollection);
         fs::create_hard_link(path, scene.fixture.Scratch() + "/1.txt");
         scene.own.insert(path);
         scene.repair = [&scene] { fs::remove(scene.fixture.Scratch() + "/1.txt"); };
         return path;
     },
     "it is also the scratch folder's file", 0,
     [](Scene& scene) { EXPECT_EQ(ReadBytes(scene.fixture.Temp() / "collection.txt"), kGoodCollection); }},
    // Only an ordinary file has an end: the others are refused at once, without waiting on them.
    {"CollectionIsAFifo",
     [](Scene& scene) {
         const std::string path = scene.fixture.Temp() / "pipe";
         ::mkfifo(path.c_str(), 0600);
         return path;
     },
     "is a named pipe (FIFO)", 0},
    {"CollectionIsDevZero", [](Scene&) { return std::string("/dev/zero"); }, "'/dev/zero': it is a device", 0},
    // The files the system makes up as they are read say nothing true of their size, and some
    // are read for ever.
    {"CollectionInProc", [](Scene&) { return std::string("/proc/self/pagemap"); },
     "'/proc/self/pagemap': it is a file the system makes up as it is read (in /proc)", 0},
    {"CollectionInSys", [](Scene&) { return std::string("/sys/kernel/uevent_seqnum"); }, "(in /sys)", 0},
    {"CollectionIsDevUrandom", [](Scene&) { return std::string("/dev/urandom"); }, "it is a device", 0},
    // Chunk files a killed run left behind are not read as this document's.
    {"StaleChunkFilesOfAnEarlierRun",
     [](Scene& scene) {
         scene.fixture.Temp().Write("temp/1.lif", "bo$2bo$3o!\r\n");
         scene.fixture.Temp().Write("temp/2.txt", "old prose\r\n");
         scene.fixture.Temp().Write("temp/notes", "not a chunk file");
         return Write(scene, "Prose only.\r\n");
     },
     "", 1,
     [](Scene& scene) {
         EXPECT_EQ(Board(1).size(), QSize(0, 0));
         EXPECT_FALSE(fs::exists(scene.fixture.Scratch() + "/1.lif"));
         EXPECT_FALSE(fs::exists(scene.fixture.Scratch() + "/2.txt"));
         EXPECT_EQ(ReadBytes(scene.fixture.Scratch() + "/notes"), "not a chunk file");
     }},
};

void PrintTo(const BadCollection& c, std::ostream* out)
{
    *out << c.name;
}

class BadCollectionTest : public testing::TestWithParam<BadCollection> {};

TEST_P(BadCollectionTest, OpenCopesAndTheWindowStaysUsable)
{
    const BadCollection& c = GetParam();
    FormFixture fixture;
    TForm1& form = fixture.Form();
    TempFolder outside;
    Scene scene{fixture, outside};

    WithoutPermissionOverride withoutOverride;
    ASSERT_TRUE(withoutOverride.Ok()) << "cannot give up root's permission override";

    const std::string path = c.prepare(scene);
    if (!path.empty())
        FormFixture::AnswerWith(path);
    const Snapshot before = Outside(fixture.Temp().Path(), scene.own);
    const Snapshot outsideBefore = Outside(outside.Path());

    const auto start = std::chrono::steady_clock::now();
    form.open1->trigger();
    FormFixture::Settle();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ info     ] " << c.name << ": Open took " << seconds << " s\n";
    RecordProperty("open_seconds", std::to_string(seconds));

    const QStringList messages = FormFixture::Messages();
    if (c.message.empty()) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_TRUE(form.close1->isEnabled());
    } else {
        ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromStdString(c.message))) << messages[0].toStdString();
        EXPECT_FALSE(form.close1->isEnabled());
        EXPECT_TRUE(BoardViews.empty());
        EXPECT_TRUE(MemoViews.empty());
    }
    if (c.chunks >= 0) {
        EXPECT_EQ(ChunkCount, c.chunks);
    }
    if (c.chunks > 0) {
        EXPECT_EQ(BoardViews.size(), static_cast<std::size_t>(c.chunks) + 1);
    }
    if (c.check)
        c.check(scene);
    EXPECT_EQ(Outside(fixture.Temp().Path(), scene.own), before);

    if (form.close1->isEnabled()) {
        form.close1->trigger();
        FormFixture::Settle();
        EXPECT_EQ(ChunkCount, 0);
        EXPECT_TRUE(BoardViews.empty());
        EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
        EXPECT_FALSE(form.close1->isEnabled());
    }
    EXPECT_EQ(Outside(fixture.Temp().Path(), scene.own), before);
    EXPECT_EQ(Outside(outside.Path()), outsideBefore);

    // The window still works: a good collection opens and shows, and Close empties the folder.
    if (scene.repair)
        scene.repair();
    ExpectGoodOpenAndClose(fixture);
    EXPECT_EQ(ChunkCount, 0);
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    EXPECT_EQ(Outside(outside.Path()), outsideBefore);
}

INSTANTIATE_TEST_SUITE_P(, BadCollectionTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadCollection>& info) { return std::string(info.param.name); });

// The collection read is the file that was checked, as it was then: a named pipe put in its
// place after the check is never read (nor waited on), and what it grows by meanwhile is left
// out, with a word.
TEST(BadCollectionRead, TheFileReadIsTheFileCheckedAsItWas)
{
    const struct {
        const char* name;
        void (*change)(const std::string& collection);
        const char* message;   // empty for none
    } cases[] = {
        {"swapped for a named pipe",
         [](const std::string& collection) {
             const std::string pipe = collection + ".pipe";
             ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             ASSERT_EQ(::rename(pipe.c_str(), collection.c_str()), 0);
         },
         ""},
        {"grown",
         [](const std::string& collection) {
             std::ofstream(collection, std::ios::app) << "More prose\r\nOOO\r\n";
         },
         "went on past the 23 bytes it held when the Open began"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fixture;
        const std::string collection = fixture.Temp().Write("collection.txt", kGoodCollection);
        fixture.AtSplitStart([&] { c.change(collection); });
        fixture.OpenPath(collection);
        if (*c.message) {
            ASSERT_EQ(FormFixture::Messages().size(), 1);
            EXPECT_TRUE(FormFixture::Messages()[0].contains(c.message)) << FormFixture::Messages()[0].toStdString();
        } else {
            EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
        }
        ASSERT_EQ(ChunkCount, 1);
        EXPECT_EQ(Board(1).Cell(2, 1), 1);
        EXPECT_EQ(MemoViews.at(1)->Text(), QStringLiteral("A glider:"));
        fs::remove(collection);
        ExpectGoodOpenAndClose(fixture);
    }
}

// Prose lines too long to show whole are shown cut, with an ellipsis, and the Open says so once
// however many lines it cut; the document is shown.
TEST(BadCollectionProse, LinesTooLongToShowAreShownCutAndTheOpenSaysSoOnce)
{
    FormFixture fixture;
    const std::string tooLong = "x" + std::string(TMemo::kLongestShownLine, 'a') + "y\r\n";
    fixture.Open(tooLong + "bo$2bo$3o!\r\n" + tooLong + "bo$2bo$3o!\r\n");
    ASSERT_EQ(FormFixture::Messages().size(), 1) << FormFixture::Messages().join('\n').toStdString();
    EXPECT_EQ(FormFixture::Messages()[0], "Some prose lines are too long to show whole; they are shown cut.");
    ASSERT_EQ(ChunkCount, 2);
    EXPECT_TRUE(fixture.Form().close1->isEnabled());
    for (const int n : {1, 2}) {
        const TMemo& memo = *MemoViews.at(n);
        EXPECT_TRUE(memo.LinesCut());
        EXPECT_TRUE(memo.Text().startsWith(QString::fromUtf8("xaaa")));
        EXPECT_TRUE(memo.Text().endsWith(QString::fromUtf8("aaa…")));
    }
    EXPECT_EQ(Board(2).Cell(2, 1), 1);
    ExpectGoodOpenAndClose(fixture);
}

// The disk fills up while the chunk files are written: the Open reports it and shows nothing,
// and Close empties what was written. Needs the right to mount a small file system (root, and a
// sandbox that allows it).
TEST(BadCollectionDisk, FullDiskWhileChunkFilesAreWritten)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    SmallDisk disk(fixture.Scratch(), "64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system on the scratch folder: " << disk.Error();

    const Snapshot before = Outside(fixture.Temp().Path(), {fixture.Temp() / "collection.txt"});
    fixture.Open(Repeat("Some prose before each pattern.\r\nbo$2bo$3o!\r\n", 10'000));
    ASSERT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_TRUE(FormFixture::Messages()[0].contains("No space left on device"))
        << FormFixture::Messages()[0].toStdString();
    EXPECT_GT(ChunkCount, 1);
    EXPECT_TRUE(BoardViews.empty());
    EXPECT_FALSE(EmptyButItsLock(fixture.Scratch()));

    // Close is there to give the disk back at once, and says nothing more.
    ASSERT_TRUE(form.close1->isEnabled());
    form.close1->trigger();
    FormFixture::Settle();
    EXPECT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    EXPECT_FALSE(form.close1->isEnabled());
    EXPECT_EQ(ChunkCount, 0);

    // A collection that fits opens and closes.
    ExpectGoodOpenAndClose(fixture);
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    EXPECT_EQ(Outside(fixture.Temp().Path(), {fixture.Temp() / "collection.txt"}), before);
}

// A scratch folder made read-only while a document is shown cannot be emptied: Close says so,
// naming the folder, and the chunk files stay; once it can be written again, Close empties it.
TEST(BadCollectionDisk, ACloseThatCannotEmptyTheFolderSaysSo)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kGoodCollection);
    ASSERT_EQ(ChunkCount, 1);
    {
        WithoutPermissionOverride withoutOverride;
        ASSERT_TRUE(withoutOverride.Ok()) << "cannot give up root's permission override";
        ::chmod(fixture.Scratch().c_str(), 0555);
        form.close1->trigger();
        FormFixture::Settle();
        ::chmod(fixture.Scratch().c_str(), 0755);
    }
    ASSERT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_TRUE(FormFixture::Messages()[0].startsWith(
        QString::fromStdString("Gridscribe could not empty its scratch folder " + fixture.Scratch() + ": 2 entries stay")))
        << FormFixture::Messages()[0].toStdString();
    EXPECT_TRUE(FormFixture::Messages()[0].contains("Permission denied"));
    EXPECT_TRUE(fs::exists(fixture.Scratch() + "/1.lif"));
    EXPECT_FALSE(form.close1->isEnabled());

    ExpectGoodOpenAndClose(fixture);
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
}

} // namespace
