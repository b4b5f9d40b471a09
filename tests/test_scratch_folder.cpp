// The scratch folder through the real Open, Close and exit: nothing is emptied through a link in
// its place, two windows take turns at its lock, and the program finds its folder by bytes.

#include "app/Globals.h"
#include "document/ScratchFolderGuard.h"
#include "platform/Application.h"
#include "support/FormFixture.h"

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

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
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

} // namespace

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
