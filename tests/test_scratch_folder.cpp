// The scratch folder through the real Open, Close and exit: nothing is written or emptied through
// a link in its place, also one swapped in while the work runs, nor in a program folder others
// can change; two windows take turns at its lock, which nobody else can hold; the open collection
// is never deleted; and the program finds its folder by bytes.

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/ScratchFolderGuard.h"
#include "life/Rule.h"
#include "platform/Application.h"
#include "support/FormFixture.h"
#include "support/ReferenceLife.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include <grp.h>
#include <limits.h>
#include <poll.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kGlider = "A glider:\r\nbo$2bo$3o!\r\n";

struct TCommand {
    const char* name;
    std::function<void(FormFixture&)> run;
};

// The three commands that touch the scratch folder, each as the user gives it.
const TCommand kCommands[] = {
    {"Open", [](FormFixture& fixture) { fixture.Open(kGlider); }},
    {"Close", [](FormFixture& fixture) { fixture.Form().close1->trigger(); }},
    {"Exit", [](FormFixture& fixture) { fixture.Form().Exit1->trigger(); }},
};

// Another program that holds the folder's lock, in a process of its own, until it lets go after
// `holdMilliseconds` or is stopped.
class TOtherHolder {
public:
    TOtherHolder(const std::string& folder, int holdMilliseconds)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        FChild = ::fork();
        if (FChild == 0) {
            const int fd = ::open((folder + "/" + kLockFileName).c_str(), O_RDWR | O_CREAT, 0600);
            const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            (void)!::write(ready[1], &locked, 1);
            ::usleep(static_cast<useconds_t>(holdMilliseconds) * 1000);
            ::_exit(0);
        }
        char locked = 0;
        FLocked = FChild > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~TOtherHolder()
    {
        if (FChild > 0) {
            ::kill(FChild, SIGKILL);
            ::waitpid(FChild, nullptr, 0);
        }
    }
    bool Locked() const { return FLocked; }

private:
    pid_t FChild = -1;
    bool FLocked = false;
};

// Every file in the folder with its bytes, but the lock file.
std::map<std::string, std::string> Contents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != kLockFileName)
            contents[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return contents;
}

// Swaps two names at once, as another program may do at any moment.
bool Exchange(const std::string& a, const std::string& b)
{
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

// A folder outside with files named as chunk files are, and one named otherwise.
std::map<std::string, std::string> FillOutside(const TempFolder& outside)
{
    outside.Write("1.txt", "the user's own prose");
    outside.Write("30000.txt", "more of the user's own");
    outside.Write("2.lif", "bo$2bo$3o!\r\n");
    outside.Write("notes", "not a chunk file");
    return Contents(outside.Path());
}

// Starts `body` in a child process as a user who has no account and no right here, as another
// user on the machine would; the child's id, or -1.
pid_t StartAsAnotherUser(const std::function<int()>& body)
{
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(255);
        ::_exit(body() & 0xFF);
    }
    return child;
}

// The child's exit status; -1 when it did not end normally or could not become that user.
int ExitStatusOf(pid_t child)
{
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// Waits on `watch` (an inotify descriptor) for the first file deleted, at most `milliseconds`;
// whether one was.
bool FirstDeletion(int watch, int milliseconds)
{
    pollfd event{watch, POLLIN, 0};
    return ::poll(&event, 1, milliseconds) == 1;
}

} // namespace

// A link swapped in for the scratch folder while the split writes leads nowhere: every chunk file
// goes into the folder that was checked, and the link's target keeps its files.
TEST(ScratchFolder, ALinkSwappedInWhileTheSplitWritesIsNotWrittenThrough)
{
    FormFixture fixture;
    TempFolder outside;
    const std::map<std::string, std::string> before = FillOutside(outside);
    const std::string swapped = fixture.Temp() / "swapped";
    fs::create_directory_symlink(outside.Path(), swapped);
    fixture.AtSplitStart([&] { ASSERT_TRUE(Exchange(fixture.Scratch(), swapped)); });

    fixture.Open(Repeat("Prose\r\nbo$2bo$3o!\r\n", 3000));
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    ASSERT_EQ(ChunkCount, 3000);
    EXPECT_EQ(BoardViews[3000]->Cell(2, 1), 1);
    EXPECT_TRUE(fs::is_symlink(fixture.Scratch()));
    EXPECT_EQ(Contents(outside.Path()), before);
    EXPECT_EQ(ReadBytes(swapped + "/3000.lif"), "bo$2bo$3o!\r\n");

    // Close finds a link in the scratch folder's place and leaves it, and what it leads to, alone.
    fixture.Form().close1->trigger();
    FormFixture::Settle();
    EXPECT_EQ(Contents(outside.Path()), before);
}

// A link swapped in for the scratch folder while Close or exit empties it, the moment the first
// file goes: the delete goes on in the folder it opened, and the link's target keeps its files.
TEST(ScratchFolder, ALinkSwappedInWhileTheFolderIsEmptiedIsNotFollowed)
{
    for (const TCommand& command : {kCommands[1], kCommands[2]}) {
        SCOPED_TRACE(command.name);
        FormFixture fixture;
        TempFolder outside;
        // Chunk files left by a run that was killed, enough that the walk takes a while, and
        // files of the same names outside.
        for (int n = 1; n <= 5000; ++n)
            fixture.Temp().Write("temp/" + std::to_string(n) + ".txt", "left\r\n");
        for (int n = 1; n <= 100; ++n)
            outside.Write(std::to_string(n * 50) + ".txt", "the user's own");
        const std::map<std::string, std::string> before = FillOutside(outside);
        const std::string swapped = fixture.Temp() / "swapped";
        fs::create_directory_symlink(outside.Path(), swapped);
        fixture.Form().close1->setEnabled(true);

        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, fixture.Scratch().c_str(), IN_DELETE), 0);
        bool exchanged = false;
        std::thread other([&] { exchanged = FirstDeletion(watch, 30'000) && Exchange(fixture.Scratch(), swapped); });
        command.run(fixture);
        FormFixture::Settle();
        ::close(watch);
        other.join();

        ASSERT_TRUE(exchanged);
        EXPECT_EQ(Contents(outside.Path()), before);
        EXPECT_TRUE(EmptyButItsLock(swapped)) << "the folder opened is emptied to its end";
    }
}

// A program folder that another user can write to is refused like a scratch folder of theirs:
// that user, swapping the scratch folder for a link to a folder only root can write while root's
// Close or exit empties it, would have had root empty that folder. Nothing is written, deleted or
// said by Close and exit, and the Open says why.
TEST(ScratchFolder, AProgramFolderOthersCanWriteToIsNotUsed)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "another user's swap needs root, to act as that user";
    for (const TCommand& command : {kCommands[1], kCommands[2]}) {
        SCOPED_TRACE(command.name);
        FormFixture fixture;
        TempFolder rootsOwn;
        for (int n = 1; n <= 100; ++n)
            rootsOwn.Write(std::to_string(n * 10) + ".txt", "root's own");
        const std::map<std::string, std::string> before = FillOutside(rootsOwn);
        for (int n = 1; n <= 2000; ++n)
            fixture.Temp().Write("temp/" + std::to_string(n) + ".txt", "left\r\n");
        fs::permissions(fixture.Temp().Path(), fs::perms::all);
        fs::create_directory_symlink(rootsOwn.Path(), fixture.Temp() / "swapped");
        const std::map<std::string, std::string> left = Contents(fixture.Scratch());

        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t other = StartAsAnotherUser([&] {
            const int watch = ::inotify_init1(IN_CLOEXEC);
            const bool watching = watch >= 0 && ::inotify_add_watch(watch, fixture.Scratch().c_str(), IN_DELETE) >= 0;
            (void)!::write(ready[1], "x", 1);
            if (!watching)
                return 2;
            return FirstDeletion(watch, 500) && Exchange(fixture.Scratch(), fixture.Temp() / "swapped") ? 1 : 0;
        });
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        fixture.Form().close1->setEnabled(true);
        command.run(fixture);
        FormFixture::Settle();
        EXPECT_EQ(ExitStatusOf(other), 0) << "1: swapped while the folder was emptied";

        EXPECT_EQ(Contents(rootsOwn.Path()), before);
        EXPECT_EQ(Contents(fixture.Scratch()), left);
        EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
        fixture.Open(kGlider);
        ASSERT_EQ(FormFixture::Messages().size(), 1);
        EXPECT_TRUE(FormFixture::Messages()[0].contains(
            QString::fromStdString("other users can write to the folder it is in, " + fixture.Temp().Path())))
            << FormFixture::Messages()[0].toStdString();
        EXPECT_EQ(ChunkCount, 0);
    }
}

// A user who can only read the scratch folder cannot hold its lock: a lock taken on the folder
// itself, or on what of it that user can open, keeps no Open waiting.
TEST(ScratchFolder, AUserWhoCanOnlyReadTheFolderCannotHoldItsLock)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "another user's lock needs root, to act as that user";
    FormFixture fixture;
    fs::permissions(fixture.Temp().Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    fixture.Open(kGlider);   // makes the lock file
    fixture.Form().close1->trigger();
    FormFixture::Settle();
    ASSERT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = StartAsAnotherUser([&] {
        // Everything such a user may lock: the folder, and the lock file if it could be opened.
        const int folder = ::open(fixture.Scratch().c_str(), O_RDONLY | O_DIRECTORY);
        const int lock = ::open((fixture.Scratch() + "/" + kLockFileName).c_str(), O_RDONLY);
        const char held = (folder >= 0 && ::flock(folder, LOCK_EX) == 0 ? 1 : 0) + (lock >= 0 ? 2 : 0);
        (void)!::write(ready[1], &held, 1);
        ::sleep(60);
        return 0;
    });
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 1) << "1: the folder locked and the lock file not opened";

    const auto start = std::chrono::steady_clock::now();
    fixture.Open(kGlider);
    const auto waited = std::chrono::steady_clock::now() - start;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    EXPECT_EQ(ChunkCount, 1);
    EXPECT_LT(waited, std::chrono::milliseconds(TScratchFolderLock::kWaitMilliseconds));
}

// A collection that is a file below the scratch folder, reached through a second mount of one of
// its subfolders, is shown; Close and exit leave it where it is and say so, and empty the rest.
TEST(ScratchFolder, TheOpenCollectionIsNeverDeleted)
{
    for (const TCommand& command : {kCommands[1], kCommands[2]}) {
        SCOPED_TRACE(command.name);
        FormFixture fixture;
        TempFolder outside;
        fs::create_directory(fixture.Scratch() + "/sub");
        fs::create_directory(outside / "way in");
        const std::string collection = fixture.Temp().Write("temp/sub/collection.txt", kGlider);
        if (::mount((fixture.Scratch() + "/sub").c_str(), (outside / "way in").c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "no right to mount a folder a second time here";
        struct Unmount {
            std::string path;
            ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
        } unmount{outside / "way in"};

        fixture.OpenPath(outside / "way in/collection.txt");
        ASSERT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
        ASSERT_EQ(ChunkCount, 1);
        fixture.Temp().Write("temp/sub/other.txt", "goes");
        command.run(fixture);
        FormFixture::Settle();
        EXPECT_EQ(ReadBytes(collection), kGlider);
        EXPECT_FALSE(fs::exists(fixture.Scratch() + "/sub/other.txt"));
        EXPECT_FALSE(fs::exists(fixture.Scratch() + "/1.lif"));
        ASSERT_EQ(FormFixture::Messages().size(), 1);
        EXPECT_TRUE(FormFixture::Messages()[0].startsWith("The open collection is also a file in the scratch folder"))
            << FormFixture::Messages()[0].toStdString();
    }
}

// With a link in the scratch folder's place, Close and exit leave what it points to alone, and
// say nothing.
TEST(ScratchFolder, CloseAndExitNeverEmptyThroughALink)
{
    for (const TCommand& command : {kCommands[1], kCommands[2]}) {
        SCOPED_TRACE(command.name);
        FormFixture fixture;
        TempFolder outside;
        outside.Write("1.txt", "the user's own");
        fs::create_directory(outside / "sub");
        outside.Write("sub/2.lif", "bo$2bo$3o!");
        fs::remove(fixture.Scratch());
        fs::create_directory_symlink(outside.Path(), fixture.Scratch());

        command.run(fixture);
        FormFixture::Settle();

        EXPECT_TRUE(fs::is_symlink(fixture.Scratch()));
        EXPECT_EQ(ReadBytes(outside / "1.txt"), "the user's own");
        EXPECT_EQ(ReadBytes(outside / "sub/2.lif"), "bo$2bo$3o!");
        EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    }
}

// While another window holds the lock past the wait, every command says so and changes nothing
// in the folder: neither the other window's chunk files nor this window's own.
TEST(ScratchFolder, AnotherWindowHoldingTheLockIsWaitedForThenReported)
{
    for (const TCommand& command : kCommands) {
        SCOPED_TRACE(command.name);
        FormFixture fixture;
        // Close is a command only while a document is shown.
        if (command.name == std::string("Close"))
            fixture.Open(kGlider);
        fixture.Temp().Write("temp/7.txt", "the other window's prose\r\n");
        fixture.Temp().Write("temp/7.lif", "bo$2bo$3o!\r\n");
        const std::map<std::string, std::string> before = Contents(fixture.Scratch());
        const int chunksBefore = ChunkCount;
        const TOtherHolder other(fixture.Scratch(), 60'000);
        ASSERT_TRUE(other.Locked());

        const auto start = std::chrono::steady_clock::now();
        command.run(fixture);
        FormFixture::Settle();
        const auto waited = std::chrono::steady_clock::now() - start;

        EXPECT_GE(waited, std::chrono::milliseconds(TScratchFolderLock::kWaitMilliseconds));
        ASSERT_EQ(FormFixture::Messages().size(), 1);
        EXPECT_TRUE(FormFixture::Messages()[0].startsWith(
            QString::fromStdString("Another Gridscribe window is using " + ScratchFolder() + ";")))
            << FormFixture::Messages()[0].toStdString();
        EXPECT_EQ(Contents(fixture.Scratch()), before);
        EXPECT_EQ(ChunkCount, command.name == std::string("Close") ? 0 : chunksBefore);
    }
}

// A window that lets go within the wait is waited for: the commands then do their work.
TEST(ScratchFolder, TwoWindowsTakeTurns)
{
    FormFixture fixture;
    fixture.Temp().Write("temp/2.lif", "left by a window that was killed\r\n");
    {
        const TOtherHolder other(fixture.Scratch(), 500);
        ASSERT_TRUE(other.Locked());
        fixture.Open(kGlider);
    }
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    EXPECT_EQ(ChunkCount, 1);
    EXPECT_FALSE(fs::exists(fixture.Scratch() + "/2.lif"));

    const TOtherHolder other(fixture.Scratch(), 500);
    ASSERT_TRUE(other.Locked());
    fixture.Form().close1->trigger();
    FormFixture::Settle();
    EXPECT_TRUE(FormFixture::Messages().isEmpty());
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
}

// Without a program folder there is no scratch folder: the Open says so, and Close and exit look
// nowhere else for one.
TEST(ScratchFolder, WithoutAProgramFolderNothingIsOpenedOrDeleted)
{
    FormFixture fixture;
    AppDir.clear();
    EXPECT_EQ(ScratchFolder(), "");

    fixture.Open(kGlider);
    ASSERT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_EQ(FormFixture::Messages()[0], QString::fromUtf8(kNoProgramFolder));
    EXPECT_EQ(ChunkCount, 0);
    FormFixture::Messages().clear();
    fixture.Form().Exit1->trigger();
    FormFixture::Settle();
    EXPECT_TRUE(FormFixture::Messages().isEmpty());
}

// The program folder is taken as the file system's bytes, also where they are not valid UTF-8:
// a copy of this test program in such a folder finds the scratch folder beside it, and exit
// empties that one. The copy runs this same test, told by the environment to be the program.
TEST(ScratchFolder, ProgramFolderWhoseNameIsNotUtf8)
{
    if (qEnvironmentVariableIsSet("GRIDSCRIBE_TEST_AS_PROGRAM")) {
        auto* form = new TForm1();
        std::printf("AppDir=%s\n", AppDir.c_str());
        form->close();
        delete form;
        return;
    }
    TempFolder temp;
    const std::string folder = temp / "caf\xe9 \xff";
    fs::create_directories(folder + "/temp");
    WriteBytes(folder + "/temp/1.txt", "left from an earlier run");
    const std::string copy = folder + "/program";
    fs::copy_file("/proc/self/exe", copy);
    fs::permissions(copy, fs::perms::owner_exec, fs::perm_options::add);

    // The folder's bytes as they are: no Qt string, which would not hold them, stands between.
    ::setenv("GRIDSCRIBE_TEST_AS_PROGRAM", "1", 1);
    FILE* program = ::popen(("QT_QPA_PLATFORM=offscreen '" + copy +
                             "' --gtest_filter=ScratchFolder.ProgramFolderWhoseNameIsNotUtf8 2>&1").c_str(),
                            "r");
    ::unsetenv("GRIDSCRIBE_TEST_AS_PROGRAM");
    ASSERT_NE(program, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, program)) > 0;)
        out.append(buffer, got);
    EXPECT_EQ(::pclose(program), 0) << out;
    EXPECT_NE(out.find("AppDir=" + folder + "/\n"), std::string::npos) << out;
    EXPECT_TRUE(EmptyButItsLock(folder + "/temp"));
}

// Two windows started from one folder share its scratch folder: the second one's Open replaces
// the first one's chunk files with its own (here it is then killed, and leaves them). The first
// window's board still runs under its own collection's rule, which its Open read.
TEST(ScratchFolder, TwoWindowsEachRunTheirOwnRule)
{
    if (const QByteArray open = qgetenv("GRIDSCRIBE_TEST_OPEN"); !open.isEmpty()) {
        auto* form = new TForm1();
        Form1 = form;
        Application.RunCommand([&] { form->OpenCollection(open.toStdString()); });
        std::fflush(stdout);
        ::_exit(ChunkCount == 1 ? 0 : 1);
    }
    FormFixture fixture;
    fixture.Open("HighLife's replicator.\r\nx = 5, y = 5, rule = B36/S23\r\n2b3o$bo2bo$o3bo$o2bob$3o!\r\n");
    ASSERT_EQ(ChunkCount, 1);

    // The other window: this test program started from the same folder.
    const std::string program = fixture.Temp() / "program";
    fs::copy_file("/proc/self/exe", program);
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
    const std::string other = fixture.Temp().Write("other.txt", "A glider.\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n");
    const std::string command = "GRIDSCRIBE_TEST_OPEN='" + other + "' QT_QPA_PLATFORM=offscreen '" + program +
                                "' --gtest_filter=ScratchFolder.TwoWindowsEachRunTheirOwnRule >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_NE(ReadBytes(fixture.Scratch() + "/1.txt").find("rule = B3/S23"), std::string::npos)
        << "the other window's chunk files are in the folder";

    TLivingBoard& board = *TLivingBoard::Of(BoardViews[1]);
    EXPECT_EQ(board.Rule().Text, "B36/S23");
    board.Advance(12);
    ReferenceLife highLife(life::ParseRule("B36/S23"));
    ReferenceLife conway;
    for (const auto& [x, y] : {std::pair{3, 1}, {4, 1}, {5, 1}, {2, 2}, {5, 2}, {1, 3}, {5, 3}, {1, 4}, {4, 4},
                               {1, 5}, {2, 5}, {3, 5}}) {
        highLife.Add(x, y);
        conway.Add(x, y);
    }
    highLife.Step(12);
    conway.Step(12);
    ASSERT_NE(highLife.Population(), conway.Population());
    EXPECT_EQ(board.Population(), highLife.Population());
}

// The file dialog remembers its folders in Qt's settings; a test run keeps them out of the
// settings of the user who runs it.
TEST(ScratchFolder, TestsLeaveTheUsersQtSettingsAlone)
{
    FormFixture fixture;
    fixture.Open(kGlider);
    ASSERT_EQ(ChunkCount, 1);

    const QSettings remembered(QSettings::UserScope, QStringLiteral("QtProject"));
    const QString usersOwn =
        qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config")) + "/QtProject.conf";
    EXPECT_NE(QFileInfo(remembered.fileName()).absoluteFilePath(), QFileInfo(usersOwn).absoluteFilePath());
}
