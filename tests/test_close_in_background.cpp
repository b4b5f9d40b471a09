// Close and Exit of a document whose chunk files take a while to delete, in a real shown window
// with a real scratch folder: the window is free at once while the folder empties in the
// background under its lock, with a line in the status bar; an Open meanwhile waits for it with
// its progress, and shows its own chunks alone; Exit ends only once the folder is empty; and
// nothing reads a chunk file after the Open.

#include "app/Globals.h"
#include "app/boards/LivingBoard.h"
#include "app/find/FindBar.h"
#include "app/window/OpenProgress.h"
#include "document/Document.h"
#include "document/ScratchEmptying.h"
#include "document/ScratchFolderGuard.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kFirst = "The first document's prose.\r\nbo$2bo$3o!\r\nIts second chunk.\r\n";
const std::string kSecond = "The second document's prose.\r\nob$bo$3o!\r\n";
// A glider on a torus, which only the tiles run: it steps for as long as it is let.
const std::string kTorus = "A glider on a torus.\r\nx = 3, y = 3, rule = B3/S23:T64,64\r\nbo$2bo$3o!\r\nIts second chunk.\r\n";

// The chunk files of a long document, as its split would have left them beside the Open's own:
// enough of them that deleting them takes far longer than a command of the window; the most
// take longer than the half second after which the status bar shows.
constexpr int kManyChunks = 5000;
constexpr int kMostChunks = 30000;

void LeaveLongDocumentsFiles(const std::string& scratch, int chunks = kManyChunks)
{
    for (int n = 3; n < 3 + chunks; ++n)
        for (const char* extension : {".txt", ".lif"}) {
            const std::string name = scratch + "/" + std::to_string(n) + extension;
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0) << name;
            ASSERT_EQ(::write(fd, "x\r\n", 3), 3);
            ::close(fd);
        }
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The status bar while it shows; a bar taken down is hidden at once and deleted later.
QStatusBar* StatusLine(TForm1& form)
{
    QStatusBar* bar = form.findChild<QStatusBar*>();
    return bar && bar->isVisible() ? bar : nullptr;
}

// What an Open's wait for the folder shows: the counts it was given, and whether to go on.
class TWaitRecorder final : public TOpenProgress {
public:
    TWaitRecorder(std::vector<std::uint64_t>& counts, bool goOn) : FCounts(counts), FGoOn(goOn) {}
    bool Emptying(std::uint64_t deleted) override
    {
        FCounts.push_back(deleted);
        return FGoOn;
    }
    bool Made(int, int) override { return true; }

private:
    std::vector<std::uint64_t>& FCounts;
    bool FGoOn;
};

// A long document closed: the window is empty and Close enabled no more once the command has
// returned, while the folder still holds files; after half a second the status bar counts the
// files deleted; the lock is held until the folder is empty. An Open then waits, telling its
// progress how far the emptying has come, and shows its own chunk alone; or, stopped in its
// wait, shows nothing and leaves the emptying to end.
TEST(CloseInBackground, TheWindowIsFreeAtOnceAndTheNextOpenWaitsForTheFolder)
{
    const struct {
        const char* name;
        bool goOn;
    } cases[] = {{"the Open waits", true}, {"the wait is stopped", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fixture;
        TForm1& form = fixture.Form();
        fixture.Open(kFirst);
        ASSERT_EQ(ChunkCount, 2);
        LeaveLongDocumentsFiles(fixture.Scratch(), kMostChunks);

        form.close1->trigger();
        EXPECT_TRUE(form.ScrollBox1->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
        EXPECT_FALSE(form.close1->isEnabled());
        EXPECT_EQ(ChunkCount, 0);
        EXPECT_GT(Entries(fixture.Scratch()).size(), 1000u) << "the Close waited for the folder";

        // The line shows once the emptying has taken half a second.
        const auto start = std::chrono::steady_clock::now();
        while (!StatusLine(form) && !ScratchEmptying().WaitFor(std::chrono::milliseconds(0)) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_NE(StatusLine(form), nullptr) << "the folder was empty before the line was due";
        EXPECT_TRUE(StatusLine(form)->currentMessage().startsWith("Emptying the scratch folder: "))
            << StatusLine(form)->currentMessage().toStdString();

        std::vector<std::uint64_t> counts;
        form.OpenProgress = [&] { return std::make_unique<TWaitRecorder>(counts, c.goOn); };
        fixture.Open(kSecond);

        ASSERT_FALSE(counts.empty()) << "the Open did not wait";
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
        EXPECT_GT(counts.back(), 0u);
        EXPECT_EQ(StatusLine(form), nullptr);
        if (c.goOn) {
            EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
            EXPECT_EQ(Entries(fixture.Scratch()), (std::set<std::string>{kLockFileName, "1.txt", "1.lif"}));
            EXPECT_EQ(ReadBytes(fixture.Scratch() + "/1.lif"), "ob$bo$3o!\r\n");
            ASSERT_EQ(ChunkCount, 1);
            EXPECT_EQ(MemoViews[1]->Text(), "The second document's prose.");
            EXPECT_TRUE(form.close1->isEnabled());
        } else {
            EXPECT_EQ(FormFixture::Messages(),
                      QStringList{"Opening was stopped while the last document's chunk files were deleted; nothing is shown."});
            EXPECT_EQ(ChunkCount, 0);
            EXPECT_FALSE(form.close1->isEnabled());
            FormFixture::Settle();
            EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
        }
    }
}

// The emptying holds the folder's lock as another program would meet it, and lets go only once
// the folder is empty.
TEST(CloseInBackground, TheLockIsLetGoOfOnlyWhenTheFolderIsEmpty)
{
    FormFixture fixture;
    fixture.Open(kFirst);
    LeaveLongDocumentsFiles(fixture.Scratch());
    fixture.Form().close1->trigger();

    // A lock file opened anew locks on its own, as another program's does.
    const int lock = ::open((fixture.Scratch() + "/" + kLockFileName).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    EXPECT_NE(::flock(lock, LOCK_EX | LOCK_NB), 0) << "the folder is emptied without its lock";
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    ::close(lock);
    FormFixture::Settle();
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
}

// Exit right after a Close, and Exit with the long document shown: the window goes, and the
// command returns only once the folder is empty.
TEST(CloseInBackground, ExitEndsOnlyOnceTheFolderIsEmpty)
{
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst ? "after a Close" : "with the document shown");
        FormFixture fixture;
        fixture.Open(kFirst);
        LeaveLongDocumentsFiles(fixture.Scratch());
        if (closedFirst)
            fixture.Form().close1->trigger();
        fixture.Form().Exit1->trigger();
        EXPECT_FALSE(fixture.Form().isVisible());
        EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
        EXPECT_FALSE(ScratchEmptying().Running());
        EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    }
}

// A board stepping at the Close: the Close ends its step, and what the step hands back after,
// queued for the board while it waits to go with its view, reaches nothing: the board shows what
// it showed, runs no more, makes no record of the closed document again, says nothing, and goes
// with its view. An Open right after shows its own chunks alone.
TEST(CloseInBackground, ABoardSteppingAtTheCloseHearsNothingMoreOfTheDocument)
{
    const struct {
        const char* name;
        std::function<void(FormFixture&, TLivingBoard&)> start;
    } cases[] = {
        {"running as fast as it goes",
         [](FormFixture&, TLivingBoard& board) {
             board.SetSpeed(0);
             board.Run();
             ASSERT_TRUE(QTest::qWaitFor([&] { return board.Generation() > 0; }, 10000));
             // The step handed out since has gone some way before the Close.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
         }},
        {"going to a generation it does not reach, its progress shown",
         [](FormFixture& fixture, TLivingBoard& board) {
             board.GoTo(1'000'000'000'000'000'000);
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] {
                     const auto* dialog = fixture.Form().findChild<QProgressDialog*>();
                     return dialog && dialog->isVisible();
                 },
                 10000));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fixture;
        fixture.Open(kTorus);
        const QPointer<TLivingBoard> board = TLivingBoard::Of(BoardViews[1]);
        c.start(fixture, *board);
        const std::uint64_t shown = board->Generation();
        fixture.Form().close1->trigger();

        // What was queued for the board is handed to it alone: the views go from the loop later.
        QCoreApplication::sendPostedEvents(board, QEvent::MetaCall);
        ASSERT_FALSE(board.isNull());
        EXPECT_EQ(board->Generation(), shown);
        EXPECT_FALSE(board->Running());
        EXPECT_FALSE(board->Reaching());
        EXPECT_EQ(fixture.Form().findChild<QProgressDialog*>(), nullptr);

        EXPECT_TRUE(QTest::qWaitFor([&] { return board.isNull(); }, 10000)) << "the board did not go";
        FormFixture::Settle();
        EXPECT_TRUE(Document.Chunks.empty());
        EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
        EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));

        fixture.Open(kSecond);
        ASSERT_EQ(ChunkCount, 1);
        EXPECT_EQ(MemoViews[1]->Text(), "The second document's prose.");
        EXPECT_EQ(Document.Made(), 1);
    }
}

// The document lives in the window once it is open: with its chunk files gone behind its back,
// it is still searched, zoomed, laid out again and stepped, and closed without a word.
TEST(CloseInBackground, NothingReadsAChunkFileAfterTheOpen)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kFirst);
    ASSERT_EQ(ChunkCount, 2);
    for (const std::string& name : Entries(fixture.Scratch()))
        if (name != kLockFileName)
            fs::remove(fixture.Scratch() + "/" + name);

    TLivingBoard& board = *TLivingBoard::Of(BoardViews[1]);
    board.Step(1);
    form.find1->trigger();
    form.FindBar1->Edit()->setText(QStringLiteral("second chunk"));
    form.zoomIn1->trigger();
    form.resize(form.width() + 40, form.height());
    FormFixture::Settle();
    form.FinishReflow();
    const auto start = std::chrono::steady_clock::now();
    while (board.Generation() < 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(board.Generation(), 1u);
    EXPECT_EQ(form.FindBar1->Status(), "1 of 1");
    EXPECT_EQ(MemoViews[2]->Text(), "Its second chunk.");
    form.close1->trigger();
    FormFixture::Settle();
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
}

} // namespace
