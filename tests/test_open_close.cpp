// File, Open and File, Close on a shown window with real collections: the stack of prose boxes
// and boards, what a second Open, a cancelled dialog and a failure leave, and what Close frees.

#include "app/Globals.h"
#include "app/window/OpenProgress.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Application.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTimer>
#include <QTest>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Chunk 1: two prose lines over a Life 1.05 picture of 7 lines (10 rows: 70 pixels, 9 columns);
// chunk 2: one prose line over a pattern line in neither notation (no board: the line is shown as
// text where the board would stand);
// chunk 3: four prose lines over an RLE pattern whose last row end reaches row 18 (20 rows: 140
// pixels).
const char* const kThreeChunks =
    "A glider, drawn as a picture.\r\n"
    "It moves one cell down and right every four generations.\r\n"
    ".*.....\r\n..*....\r\n***....\r\n.......\r\n.......\r\n.......\r\n.......\r\n"
    "Capitals make a pattern line that no reader takes:\r\n"
    "OOO\r\n"
    "A tall thin pattern follows.\r\n"
    "It has two live cells, far apart,\r\n"
    "in the first column,\r\n"
    "and nothing else.\r\n"
    "bo17$o!\r\n";

QList<QWidget*> ShownControls(TForm1& form)
{
    return form.ScrollBox1->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

} // namespace

TEST(OpenCommand, StacksEveryChunkAsProseOverItsCentredBoard)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kThreeChunks);

    ASSERT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    ASSERT_EQ(ChunkCount, 3);
    ASSERT_EQ(MemoViews.size(), 4u);
    ASSERT_EQ(BoardViews.size(), 4u);
    EXPECT_EQ(MemoViews[0], nullptr);
    EXPECT_EQ(BoardViews[0], nullptr);
    EXPECT_TRUE(form.close1->isEnabled());

    struct Expected {
        int memoTop, memoHeight, boardTop, boardWidth, boardHeight;
    };
    const Expected expected[] = {
        {3, 28, 33, 63, 70},
        {133, 14, 149, 0, 0},
        {193, 56, 251, 154, 140},
    };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("chunk " + std::to_string(n));
        const Expected& e = expected[n - 1];
        TMemo* memo = MemoViews[n];
        EXPECT_EQ(memo->parentWidget(), form.ScrollBox1->Client());
        EXPECT_TRUE(memo->isVisible());
        EXPECT_EQ(memo->geometry(), QRect(10, e.memoTop, 541, e.memoHeight));
        EXPECT_EQ(memo->BorderStyle(), bsNone);
        EXPECT_EQ(memo->Color(), clCream);
        TCellDraw* board = BoardViews[n];
        EXPECT_EQ(board->parentWidget(), form.ScrollBox1->Client());
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->geometry(), QRect(295 - e.boardWidth / 2, e.boardTop, e.boardWidth, e.boardHeight));
    }
    EXPECT_EQ(MemoViews[3]->Text(),
              "A tall thin pattern follows.\nIt has two live cells, far apart,\nin the first column,\nand nothing else.");
    EXPECT_EQ(BoardViews[1]->Cell(2, 1), 1);
    EXPECT_EQ(BoardViews[3]->Cell(1, 18), 1);
    ASSERT_EQ(PatternTextViews.size(), 4u);
    EXPECT_EQ(PatternTextViews[1], nullptr);
    EXPECT_EQ(PatternTextViews[3], nullptr);
    ASSERT_NE(PatternTextViews[2], nullptr);
    EXPECT_EQ(PatternTextViews[2]->geometry(), QRect(10, 149, 541, 14));
    EXPECT_EQ(PatternTextViews[2]->Text(), "OOO");
    EXPECT_EQ(PatternTextViews[2]->BorderStyle(), bsNone);
    EXPECT_EQ(ShownControls(form).size(), 7);
    EXPECT_TRUE(fs::exists(fixture.Scratch() + "/3.lif"));   // chunk files stay until Close
}

TEST(OpenCommand, FirstBoardOfACollectionThatStartsWithAPatternIsAtTop5)
{
    FormFixture fixture;
    fixture.Open("bo$2bo$3o!\r\nA glider, and nothing after it.\r\n");
    ASSERT_EQ(ChunkCount, 2);
    EXPECT_EQ(MemoViews[1]->geometry(), QRect(10, 3, 541, 0));
    EXPECT_EQ(BoardViews[1]->geometry(), QRect(295 - 49 / 2, 5, 49, 35));
    EXPECT_EQ(MemoViews[2]->y(), 5 + 35 + 30);
    EXPECT_EQ(BoardViews[2]->geometry(), QRect(295, 70 + 14 + 2, 0, 0));
}

TEST(OpenCommand, ProseOnlyGivesOneMemoOverAnEmptyViewAtHalfTheWindowsWidth)
{
    FormFixture fixture;
    fixture.Open("Nothing but words here,\r\nin two lines.\r\n");
    ASSERT_EQ(ChunkCount, 1);
    EXPECT_EQ(MemoViews[1]->geometry(), QRect(10, 3, 541, 28));
    EXPECT_EQ(BoardViews[1]->geometry(), QRect(fixture.Form().Width() / 2, 33, 0, 0));
    EXPECT_EQ(fixture.Form().Width() / 2, 295);
}

TEST(OpenCommand, OddBoardWidthsAreHalvedDownward)
{
    FormFixture fixture;
    fixture.Open("Three columns:\r\n.*.\r\n");   // a board of 5 columns, 35 pixels
    ASSERT_EQ(BoardViews[1]->width(), 35);
    EXPECT_EQ(BoardViews[1]->x(), 295 - 17);
}

TEST(OpenCommand, BoardWiderThanTheWindowStartsAt10AndScrollsAcross)
{
    FormFixture fixture;
    fixture.Open("A long row:\r\nb100o$!\r\n");
    ASSERT_GT(BoardViews[1]->width(), 591);
    EXPECT_EQ(BoardViews[1]->x(), 10);
    EXPECT_TRUE(fixture.Form().ScrollBox1->horizontalScrollBar()->isVisible());
    EXPECT_EQ(fixture.Form().ScrollBox1->horizontalScrollBar()->maximum(),
              10 + BoardViews[1]->width() - fixture.Form().ScrollBox1->viewport()->width());
}

TEST(OpenCommand, ShowsWindows1251ProseAsCyrillicText)
{
    FormFixture fixture;
    // "Гліцер і глайдер." and "Кінець." in Windows-1251 bytes.
    fixture.Open("\xc3\xeb\xb3\xf6\xe5\xf0 \xb3 \xe3\xeb\xe0\xe9\xe4\xe5\xf0.\r\nbo$2bo$3o!\r\n"
                 "\xca\xb3\xed\xe5\xf6\xfc.\r\n");
    ASSERT_EQ(ChunkCount, 2);
    EXPECT_EQ(MemoViews[1]->Text(), QString::fromUtf8("Гліцер і глайдер."));
    EXPECT_EQ(MemoViews[2]->Text(), QString::fromUtf8("Кінець."));
}

TEST(OpenCommand, ASecondOpenShowsOnlyTheSecondCollection)
{
    FormFixture fixture;
    fixture.Open(kThreeChunks);
    ASSERT_EQ(ChunkCount, 3);
    fixture.Open("Only this.\r\n");
    EXPECT_EQ(ChunkCount, 1);
    EXPECT_EQ(MemoViews.size(), 2u);
    EXPECT_EQ(ShownControls(fixture.Form()).size(), 2);
    EXPECT_EQ(MemoViews[1]->Text(), "Only this.");
    EXPECT_FALSE(fs::exists(fixture.Scratch() + "/3.txt"));
    EXPECT_TRUE(fixture.Form().close1->isEnabled());
}

TEST(OpenCommand, CancellingEnablesCloseAndClosesWhatWasShown)
{
    FormFixture fixture;
    fixture.OpenAndCancel();
    EXPECT_TRUE(fixture.Form().close1->isEnabled());
    EXPECT_EQ(ChunkCount, 0);
    EXPECT_TRUE(ShownControls(fixture.Form()).isEmpty());

    fixture.Open(kThreeChunks);
    fixture.OpenAndCancel();
    EXPECT_TRUE(fixture.Form().close1->isEnabled());
    EXPECT_EQ(ChunkCount, 0);
    EXPECT_TRUE(BoardViews.empty());
    EXPECT_TRUE(ShownControls(fixture.Form()).isEmpty());
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    EXPECT_TRUE(FormFixture::Messages().isEmpty());
}

TEST(OpenCommand, ACollectionThatCannotBeOpenedIsReportedAndNothingIsShown)
{
    FormFixture fixture;
    const std::string missing = fixture.Temp() / "no such collection.txt";
    FormFixture::AnswerWith(missing);   // a typed name of a missing file is accepted
    fixture.Form().open1->trigger();
    FormFixture::Settle();

    ASSERT_EQ(FormFixture::Messages().size(), 1);
    EXPECT_TRUE(FormFixture::Messages().first().contains("no such collection.txt"));
    EXPECT_TRUE(fixture.Form().isVisible());
    EXPECT_FALSE(fixture.Form().close1->isEnabled());
    EXPECT_TRUE(ShownControls(fixture.Form()).isEmpty());
}

TEST(CloseCommand, FreesEveryViewEmptiesTheScratchFolderAndDisablesItself)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kThreeChunks);
    ASSERT_EQ(ShownControls(form).size(), 7);

    form.close1->trigger();
    FormFixture::Settle();
    EXPECT_TRUE(ShownControls(form).isEmpty());
    EXPECT_TRUE(BoardViews.empty());
    EXPECT_TRUE(MemoViews.empty());
    EXPECT_TRUE(PatternTextViews.empty());
    EXPECT_EQ(ChunkCount, 0);
    EXPECT_FALSE(form.close1->isEnabled());
    EXPECT_TRUE(fs::is_directory(fixture.Scratch()));
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    EXPECT_EQ(form.ScrollBox1->Client()->size(), QSize(0, 0));
    EXPECT_FALSE(form.ScrollBox1->verticalScrollBar()->isVisible());
}

TEST(CloseCommand, ExitWithADocumentShownEmptiesTheScratchFolder)
{
    FormFixture fixture;
    fixture.Open(kThreeChunks);
    fixture.Form().Exit1->trigger();
    FormFixture::Settle();
    EXPECT_FALSE(fixture.Form().isVisible());
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    EXPECT_EQ(ChunkCount, 3);   // the document is not closed first: it goes with the window
}

// Where a control's top shows in the scroll box's visible area.
int ShownTop(TForm1& form, QWidget* control)
{
    return control->mapTo(form.ScrollBox1->viewport(), QPoint(0, 0)).y();
}

TEST(OpenCommand, ADocumentTallerThanQtsLargestWidgetIsShownWholeToItsEnd)
{
    // Every chunk is one prose line over a board of the tallest size a view holds (32,767
    // pixels): 32,813 pixels a chunk, so 600 chunks reach far past Qt's largest widget
    // (16,777,215 pixels).
    const std::string tall = "A very tall pattern:\r\n#C o\r\n" + std::string(4680, '$') + "b!\r\n";
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat(tall, 600));

    ASSERT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    EXPECT_TRUE(form.close1->isEnabled());
    ASSERT_EQ(MemoViews.size(), 601u);
    ASSERT_EQ(BoardViews[600]->height(), 32767);
    EXPECT_EQ(Document.Chunk(600).Prose.Top, 3 + 599 * 32813);
    EXPECT_EQ(Document.Chunk(600).Board.Top, 3 + 599 * 32813 + 16);
    EXPECT_EQ(form.ScrollBox1->ContentHeight(), 3 + 599 * 32813 + 16 + 32767);
    // Only what is near the view is in the scroll box's client.
    EXPECT_LE(ShownControls(form).size(), 4);

    QTest::keyClick(form.ScrollBox1, Qt::Key_End);
    FormFixture::Settle();
    ASSERT_EQ(BoardViews[600]->parentWidget(), form.ScrollBox1->Client());
    EXPECT_TRUE(BoardViews[600]->isVisible());
    EXPECT_EQ(ShownTop(form, BoardViews[600]) + 32767, form.ScrollBox1->viewport()->height());

    form.ScrollBox1->ScrollTo(Document.Chunk(300).Prose.Top);
    FormFixture::Settle();
    ASSERT_TRUE(MemoViews[300]->isVisible());
    EXPECT_EQ(ShownTop(form, MemoViews[300]), 0);
    EXPECT_EQ(ShownTop(form, BoardViews[300]), 16);

    form.close1->trigger();
    FormFixture::Settle();
    EXPECT_TRUE(ShownControls(form).isEmpty());
    EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
}

TEST(OpenCommand, AProseBoxTallerThanQtsLargestWidgetIsShownWholeAndTheBoardAfterItReached)
{
    // 1,450,000 prose lines of 14 pixels: 20,300,000 pixels of prose before a glider.
    constexpr int kLines = 1'450'000;
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat("w\r\n", kLines) + "bo$2bo$3o!\r\n");

    ASSERT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    ASSERT_EQ(ChunkCount, 1);
    EXPECT_EQ(MemoViews[1]->LineCount(), kLines);
    EXPECT_EQ(Document.Chunk(1).Prose.Height, std::int64_t{kLines} * 14);
    EXPECT_EQ(Document.Chunk(1).Board.Top, 3 + std::int64_t{kLines} * 14 + 2);

    // Deep inside the box, past a widget's reach, its lines are drawn: black text on cream. (The
    // text's own rows are the font's, a little closer than the box's 14 pixels a line.)
    const std::int64_t deep = 3 + std::int64_t{16'900'000};
    form.ScrollBox1->ScrollTo(deep);
    FormFixture::Settle();
    ASSERT_TRUE(MemoViews[1]->isVisible());
    const QImage shown = form.ScrollBox1->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 10; x < 30; ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);

    QTest::keyClick(form.ScrollBox1, Qt::Key_End);
    FormFixture::Settle();
    ASSERT_TRUE(BoardViews[1]->isVisible());
    EXPECT_EQ(ShownTop(form, BoardViews[1]) + 35, form.ScrollBox1->viewport()->height());
    // The board's live cell (2, 1) shows navy.
    const QImage end = form.ScrollBox1->viewport()->grab().toImage();
    const QPoint cell = BoardViews[1]->mapTo(form.ScrollBox1->viewport(), QPoint(2 * 7 + 3, 7 + 3));
    EXPECT_EQ(ColorOfPixel(end.pixel(cell)), clNavy);
}

// The progress shows from the split's start to the last view, and Cancel is heard all along: in
// the split nothing is shown, while the views are made those made so far stay.
TEST(OpenCommand, ALongOpenShowsItsProgressAndCancelKeepsWhatIsMade)
{
    const struct {
        const char* name;
        const char* label;     // of the dialog Cancel is pressed in, as soon as it shows so
        int progressShown;
        const char* message;
        int chunkCount;
        std::size_t views;
    } cases[] = {
        {"in the split", "Reading the collection", 0, "stopped while the collection was read; nothing of it is shown", 0, 0},
        {"in the views", "Making the views of 3 chunks", 1, "chunks 1 to 1 of 3 are shown", 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fixture;
        TForm1& form = fixture.Form();
        // The dialog shows at once here, as it does after half a second of a long Open.
        form.OpenProgress = [&form] { return std::make_unique<TOpenProgressDialog>(&form, std::chrono::milliseconds(0)); };
        static bool busy;
        static int progressShown;
        busy = false;
        progressShown = -1;
        auto* poll = new QTimer(&form);
        const QString label = QString::fromUtf8(c.label);
        QObject::connect(poll, &QTimer::timeout, [poll, label] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QProgressDialog*>(window);
                    dialog && dialog->isVisible() && dialog->labelText().startsWith(label)) {
                    progressShown = dialog->value();
                    busy = QGuiApplication::overrideCursor() &&
                           QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
                    dialog->cancel();
                    poll->stop();
                }
        });
        poll->start(0);
        fixture.Open(kThreeChunks);

        EXPECT_EQ(progressShown, c.progressShown);
        EXPECT_TRUE(busy);
        ASSERT_EQ(FormFixture::Messages().size(), 1);
        EXPECT_TRUE(FormFixture::Messages().first().contains(c.message)) << FormFixture::Messages().first().toStdString();
        EXPECT_EQ(ChunkCount, c.chunkCount);
        EXPECT_EQ(MemoViews.size(), c.views);
        EXPECT_EQ(ShownControls(form).size(), c.views ? 2 * (c.views - 1) : 0);
        EXPECT_TRUE(form.close1->isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog*>(window) && window->isVisible());
        form.close1->trigger();
        FormFixture::Settle();
        EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
    }
}

namespace {

// Removes every chunk file from the scratch folder once the split is done: when the Open adds its
// first control to the scroll box.
class TChunkFilesGoneWhenShown : public QObject {
public:
    explicit TChunkFilesGoneWhenShown(std::string scratch) : FScratch(std::move(scratch)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && !FDone) {
            FDone = true;
            for (const fs::directory_entry& entry : fs::directory_iterator(FScratch))
                if (entry.path().extension() == ".txt" || entry.path().extension() == ".lif")
                    fs::remove(entry.path());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::string FScratch;
    bool FDone = false;
};

} // namespace

// The Open makes every chunk from the bytes its split wrote, without reading the chunk files
// back: with them gone right after the split, the whole document is shown all the same. An Open
// that keeps no bytes reads the files, and tells of the first one missing.
TEST(OpenCommand, TheChunksAreMadeFromTheBytesTheSplitWroteNotReadBack)
{
    const struct {
        const char* name;
        std::size_t kept;
        int shown;   // chunks whose views were made
    } cases[] = {{"bytes kept", TChunkBytes::kMostKept, 3}, {"nothing kept", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fixture;
        TForm1& form = fixture.Form();
        form.KeptChunkBytes = c.kept;
        TChunkFilesGoneWhenShown gone(fixture.Scratch());
        form.ScrollBox1->Client()->installEventFilter(&gone);
        fixture.Open(kThreeChunks);
        form.ScrollBox1->Client()->removeEventFilter(&gone);

        ASSERT_EQ(MemoViews.size(), static_cast<std::size_t>(c.shown) + 1);
        if (c.shown < 3) {
            ASSERT_EQ(FormFixture::Messages().size(), 1);
            EXPECT_TRUE(FormFixture::Messages().first().contains("1.lif")) << FormFixture::Messages().first().toStdString();
            continue;
        }
        EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
        EXPECT_EQ(MemoViews[3]->Text(),
                  "A tall thin pattern follows.\nIt has two live cells, far apart,\nin the first column,\nand nothing else.");
        EXPECT_EQ(BoardViews[1]->Cell(2, 1), 1);
        EXPECT_EQ(BoardViews[3]->Cell(1, 18), 1);
        ASSERT_NE(PatternTextViews[2], nullptr);
        EXPECT_EQ(PatternTextViews[2]->Text(), "OOO");
    }
}

namespace {

// Runs a check of the window where permission bits bind; the body returns the number of failed
// checks and reports them itself (the child's test results are not the parent's).
struct Failures {
    int count = 0;
    void Check(bool passed, const char* what)
    {
        if (!passed) {
            ++count;
            std::fprintf(stderr, "failed: %s\n", what);
        }
    }
};

// What follows the failure, and how many chunks are shown after it.
struct FollowUp {
    const char* name;
    void (*run)(TForm1& form);
    int chunksAfter;
};

// Takes the read permission from a chunk file once the split has written it: when the Open adds
// its `controls`-th control to the scroll box, right before it reads the file.
class TUnreadableWhenShown : public QObject {
public:
    TUnreadableWhenShown(std::string path, int controls) : FPath(std::move(path)), FLeft(controls) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && --FLeft == 0)
            ::chmod(FPath.c_str(), 0200);
        return QObject::eventFilter(watched, event);
    }

private:
    std::string FPath;
    int FLeft;
};

int ReaderFailsAtChunk2(void* context)
{
    const FollowUp& followUp = *static_cast<const FollowUp*>(context);
    Failures failures;
    FormFixture fixture;
    TForm1& form = fixture.Form();
    // Chunk 2's pattern file is written, and then cannot be read back: its view, the fourth
    // control after memo 1, board 1 and memo 2, is added right before it is read.
    TUnreadableWhenShown unreadable(fixture.Scratch() + "/2.lif", 4);
    form.KeptChunkBytes = 0;
    form.ScrollBox1->Client()->installEventFilter(&unreadable);
    fixture.Open(kThreeChunks);
    form.ScrollBox1->Client()->removeEventFilter(&unreadable);

    failures.Check(FormFixture::Messages().size() == 1 && FormFixture::Messages().first().contains("2.lif"),
                   "one message naming the file");
    failures.Check(form.isVisible(), "window open");
    failures.Check(form.close1->isEnabled(), "Close enabled, to empty the chunk files written");
    failures.Check(ChunkCount == 3, "ChunkCount as the split set it");
    failures.Check(MemoViews.size() == 3 && BoardViews.size() == 3, "views of chunks 1 and 2 kept");
    failures.Check(ShownControls(form).size() == 4, "four controls shown");
    failures.Check(BoardViews.size() == 3 && BoardViews[2]->geometry() == QRect(0, 149, 0, 0),
                   "the failed chunk's view as the command left it");

    followUp.run(form);
    FormFixture::Settle();
    const auto chunks = static_cast<std::size_t>(followUp.chunksAfter);
    failures.Check(ChunkCount == followUp.chunksAfter, "ChunkCount after");
    failures.Check(ShownControls(form).size() == static_cast<qsizetype>(2 * chunks), "no view left behind");
    failures.Check(MemoViews.size() == (chunks ? chunks + 1 : 0), "the arrays hold the shown chunks");
    failures.Check(!fs::exists(fixture.Scratch() + "/3.txt"), "the failed document's chunk files gone");
    return failures.count;
}

} // namespace

TEST(OpenCommand, AReaderFailurePartWayKeepsWhatWasMadeUntilTheNextCloseOrOpen)
{
    const FollowUp followUps[] = {
        {"Close", [](TForm1& form) { form.close1Click(form.close1); }, 0},
        {"another Open",
         [](TForm1& form) {
             const std::string other = AppDir + "other.txt";
             WriteBytes(other, "Only this.\r\n");
             FormFixture::AnswerWith(other);
             form.open1->trigger();
         },
         1},
    };
    for (const FollowUp& followUp : followUps) {
        SCOPED_TRACE(followUp.name);
        const int failed = RunWithoutPrivileges(ReaderFailsAtChunk2, const_cast<FollowUp*>(&followUp));
        if (failed < 0)
            GTEST_SKIP() << "no process without root's permission override";
        EXPECT_EQ(failed, 0);
    }
}

TEST(OpenCommand, EverySampleOpensWithABoardUnderEveryPattern)
{
    const struct {
        const char* name;
        int chunks;
        int boards;
    } samples[] = {
        {"spaceships-rle.txt", 4, 3},
        {"oscillators-life105.txt", 5, 4},
        {"glider-ukrainian-cp1251.txt", 3, 2},
    };
    const std::string folder = fs::path(__FILE__).parent_path().parent_path().string() + "/samples/";
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        FormFixture fixture;
        fixture.Open(ReadBytes(folder + sample.name));
        EXPECT_TRUE(FormFixture::Messages().isEmpty());
        ASSERT_EQ(ChunkCount, sample.chunks);
        int boards = 0;
        for (int n = 1; n <= ChunkCount; ++n)
            boards += BoardViews[n]->height() > 0;
        EXPECT_EQ(boards, sample.boards);
    }
}
