#include "app/window/Form1.h"

#include "app/boards/BoardIdentifier.h"
#include "app/boards/LivingBoard.h"
#include "app/find/DocumentFind.h"
#include "app/find/FindBar.h"
#include "app/Globals.h"
#include "app/window/EmptyingStatus.h"
#include "app/window/ViewsGoing.h"
#include "app/window/OpenProgress.h"
#include "app/window/RecentFiles.h"
#include "app/window/StackMeasures.h"
#include "app/window/TransferGrid.h"
#include "components/CellDraw.h"
#include "document/ChunkBytes.h"
#include "document/Document.h"
#include "document/LoadPattern.h"
#include "document/ReadCollection.h"
#include "document/ScratchFolderGuard.h"
#include "document/SplitCollection.h"
#include "platform/Application.h"
#include "platform/Memo.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Qt queues a polish request for every control made in a shown window; handing them out now and
// then keeps the queue short, which keeps making many chunks linear in their number. Only those
// are handed out: the window's own updates wait for the progress, which paints it a few times a
// second, instead of a paint every few chunks.
constexpr int kChunksPerFlush = 32;

// A widget's height for a control of `height` pixels: the scroll box shows a taller one through
// a window onto it.
int WidgetHeight(std::int64_t height)
{
    return static_cast<int>(std::min(height, TScrollBox::kLargestWidget));
}

const QString kStoppedWhileEmptying =
    QStringLiteral("Opening was stopped while the last document's chunk files were deleted; nothing is shown.");
const QString kStoppedInTheSplit =
    QStringLiteral("Opening was stopped while the collection was read; nothing of it is shown.");

// The file's name without its folder, as the title shows it.
QString BareName(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    return QFile::decodeName(fileName.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

} // namespace

// A borderless box of the scroll box's colour holding the lines of a chunk file, as tall as its
// lines; the layout places it. The border goes before the lines are counted, so that they are
// wrapped once, at the width the layout counts them at too.
TMemo* TForm1::MakeTextBox(const TProse& prose)
{
    // Qt's parent is also the owner that destroys the control with the window.
    auto* memo = new TMemo(ScrollBox1->NextParent());
    memo->SetBorderStyle(bsNone);
    memo->SetColor(ScrollBox1->Color());
    memo->resize(ScrollBox1->width() - kMemoMargin, memo->height());
    memo->move(kMemoLeft, memo->y());
    memo->SetProse(prose);
    memo->resize(memo->width(), WidgetHeight(std::int64_t{memo->LineCount()} * kLineHeight));
    return memo;
}

void TForm1::open1Click(QObject* /*Sender*/)
{
    CloseShownDocument();
    OpenDialog1->SetInitialDir(TRecentFiles().LastFolder());
    if (!OpenDialog1->Execute()) {
        close1->setEnabled(true);
        return;
    }
    OpenCollection(OpenDialog1->FileName());
}

void TForm1::CloseShownDocument()
{
    // An Open that failed part-way leaves its views with Close disabled; they go too, so that no
    // two documents ever share the scroll box.
    if (close1->isEnabled() || !BoardViews.empty() || !MemoViews.empty())
        close1Click(close1);
}

void TForm1::OpenCollection(const std::string& fileName)
{
    CloseShownDocument();
    // What a dialog covered, or what the document closed leaves, shows at once.
    if (isVisible())
        repaint();
    std::unique_ptr<TOpenProgress> progress = OpenProgress ? OpenProgress() : nullptr;
    // The last document's chunk files go first, whoever waits: never are two documents' files
    // mixed in the folder.
    if (!FEmptying->WaitForEnd(progress.get())) {
        Application.ShowMessage(kStoppedWhileEmptying);
        return;
    }
    FViewsGoing->Finish();
    // The scratch folder is this window's alone until the views are made from its chunk files.
    TScratchClaim claim = ClaimScratchFolder(fileName);
    // From here on chunk files may be written, and Close empties them however the Open ends.
    QStringList notes;
    try {
        notes = MakeDocument(fileName, claim, progress.get());
    } catch (const std::bad_alloc&) {
        close1->setEnabled(true);
        const int made = Document.Made();
        throw std::runtime_error("There is not enough memory to open '" + fileName + "': " +
                                 (made > 0 ? "chunks 1 to " + std::to_string(made) + " of " + std::to_string(ChunkCount) +
                                                 " are shown."
                                           : std::string("nothing of it is shown.")));
    } catch (...) {
        close1->setEnabled(true);
        throw;
    }
    progress.reset();
    close1->setEnabled(true);
    // A window resized while the chunks were made follows its new width now.
    Reflow();
    if (IdentifyInBackground || FPatternCaptions)
        FIdentifier->Start();
    // A search still open goes on in the new document.
    if (FindBar1->isVisible())
        FFind->Search();
    for (const QString& note : notes)
        Application.ShowMessage(note);
}

QStringList TForm1::MakeDocument(const std::string& fileName, TScratchClaim& claim, TOpenProgress* progress)
{
    QStringList notes;
    // Emptying the scratch folder leaves the collection alone from now on, however the Open ends.
    Document.Identity = claim.Collection.Identity;
    // The collection read is the file that was checked, as far as it reached then. The progress
    // counts from the split's start, where Cancel is already heard.
    const std::uint64_t size = claim.Collection.Size;
    if (progress && !progress->Splitting(0, size)) {
        notes.append(kStoppedInTheSplit);
        return notes;
    }
    TTextReader collection(std::move(claim.Collection.File), fileName);
    collection.SetSizeLimit(size);
    // The chunks are made from the bytes the split keeps, not read back from their files.
    TChunkBytes kept(KeptChunkBytes);
    TChunkFolder folder = claim.Scratch.Folder();
    folder.Bytes = &kept;
    TSplitProgress splitting;
    if (progress)
        splitting = [progress, size](std::uint64_t read) { return progress->Splitting(read, size); };
    const bool whole = SplitCollection(collection, folder, splitting);
    if (collection.Overran())
        notes.append(QStringLiteral("'%1' went on past the %2 bytes it held when the Open began (it grew meanwhile, "
                                    "or its reading has no end); it is read up to there.")
                         .arg(QFile::decodeName(fileName.c_str()))
                         .arg(size));
    if (!whole) {
        notes.append(kStoppedInTheSplit);
        return notes;
    }
    RememberOpened(fileName);
    Document.FileName = fileName;
    setWindowTitle(BareName(fileName) + QStringLiteral(" - ") + kCaption);

    ReflowLaidOut();
    // The stack is worked out in the content's 64-bit rows; the scroll box puts in view the
    // controls near the visible area and parks the others.
    std::int64_t top = kFirstTop;
    const int count = ChunkCount;
    int made = 0;
    bool proseCut = false;
    BoardViews.reserve(static_cast<std::size_t>(count) + 1);
    MemoViews.reserve(static_cast<std::size_t>(count) + 1);
    Document.Chunks.reserve(static_cast<std::size_t>(count) + 1);
    for (int n = 1; n <= count; ++n) {
        BoardViews.resize(n + 1);
        MemoViews.resize(n + 1);
        PatternTextViews.resize(n + 1);
        TChunkRecord& record = Document.Chunk(n);

        TMemo* memo = MakeTextBox(ReadChunkProse(folder, n));
        MemoViews[n] = memo;
        proseCut = proseCut || memo->LinesCut();
        const std::int64_t boardTop = PlaceProse(n, top);
        ScrollBox1->Add(memo, record.Prose);

        auto* view = new TCellDraw(ScrollBox1->NextParent());
        BoardViews[n] = view;
        view->resize(0, 0);
        view->move(view->x(), static_cast<int>(std::min(boardTop, TScrollBox::kLargestWidget)));
        new TLivingBoard(view, n, ScrollBox1);
        LoadPattern(folder, ChunkName(n, ".lif"), n);
        if (record.HasBoard()) {
            TransferChunk(*view, record);
            record.BoardShown = true;
        } else if (record.Format == TChunkFormat::None) {
            // Pattern lines that make no board are shown as they are, where the board would stand.
            PatternTextViews[n] = MakeTextBox(ReadChunkText(folder, ChunkName(n, ".lif")));
            proseCut = proseCut || PatternTextViews[n]->LinesCut();
        }
        top = PlaceBoard(n, boardTop);
        view->move(record.Board.Left, view->y());
        ScrollBox1->Add(view, record.Board);
        if (record.PatternText)
            ScrollBox1->Add(PatternTextViews[n], *record.PatternText);

        kept.Forget(n);
        made = n;
        if (n % kChunksPerFlush == 0)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
        if (progress && !progress->Made(n, count))
            break;
    }
    if (made < count)
        notes.append(QStringLiteral("Opening was stopped: chunks 1 to %1 of %2 are shown.").arg(made).arg(count));
    if (proseCut)
        notes.append(QStringLiteral("Some prose lines are too long to show whole; they are shown cut."));
    return notes;
}
