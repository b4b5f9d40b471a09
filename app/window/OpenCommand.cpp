#include "app/window/Form1.h"

#include "document/Document.h"
#include "app/find/DocumentFind.h"
#include "app/find/FindBar.h"
#include "app/Globals.h"
#include "app/boards/LivingBoard.h"
#include "app/window/OpenProgress.h"
#include "app/window/StackLayout.h"
#include "app/window/TransferGrid.h"
#include "document/LoadPattern.h"
#include "document/ScratchFolderGuard.h"
#include "document/SplitCollection.h"
#include "components/CellDraw.h"
#include "platform/Application.h"
#include "platform/Memo.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Qt queues events for every control made in a shown window; handing them out now and then
// keeps the queue short, which keeps making many chunks linear in their number.
constexpr int kChunksPerFlush = 32;

// A widget's height for a control of `height` pixels: the scroll box shows a taller one through
// a window onto it.
int WidgetHeight(std::int64_t height)
{
    return static_cast<int>(std::min(height, TScrollBox::kLargestWidget));
}

// The file's name without its folder, as the title shows it.
QString BareName(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    return QFile::decodeName(fileName.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

} // namespace

// A borderless box of the scroll box's colour holding the lines of a chunk file, as tall as its
// lines; the layout places it.
TMemo* TForm1::MakeTextBox(const std::string& fileName)
{
    // Qt's parent is also the owner that destroys the control with the window.
    auto* memo = new TMemo(ScrollBox1->NextParent());
    memo->resize(ScrollBox1->width() - kMemoMargin, memo->height());
    memo->move(kMemoLeft, memo->y());
    memo->LoadFromFile(fileName, Document.Encoding);
    memo->resize(memo->width(), WidgetHeight(std::int64_t{memo->LineCount()} * kLineHeight));
    memo->SetBorderStyle(bsNone);
    memo->SetColor(ScrollBox1->Color());
    return memo;
}

void TForm1::open1Click(QObject* /*Sender*/)
{
    CloseShownDocument();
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
    // The scratch folder is this window's alone until the views are made from its chunk files.
    const TScratchFolderLock scratch = ClaimScratchFolder(fileName);
    SplitCollection(fileName);
    Document.FileName = fileName;
    setWindowTitle(BareName(fileName) + QStringLiteral(" - ") + kCaption);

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

        TMemo* memo = MakeTextBox(ChunkFileName(n, ".txt"));
        MemoViews[n] = memo;
        proseCut = proseCut || memo->LinesCut();
        record.ProseText = memo->LoadedText();
        const std::int64_t boardTop = PlaceProse(n, top);
        ScrollBox1->Add(memo, record.Prose);

        auto* view = new TCellDraw(ScrollBox1->NextParent());
        BoardViews[n] = view;
        view->resize(0, 0);
        view->move(view->x(), static_cast<int>(std::min(boardTop, TScrollBox::kLargestWidget)));
        new TLivingBoard(view, n);
        LoadPattern(ChunkFileName(n, ".lif"), n);
        if (record.HasBoard()) {
            TransferChunk(*view, record);
            record.BoardShown = true;
        } else if (record.Format == TChunkFormat::None) {
            // Pattern lines that make no board are shown as they are, where the board would stand.
            PatternTextViews[n] = MakeTextBox(ChunkFileName(n, ".lif"));
            proseCut = proseCut || PatternTextViews[n]->LinesCut();
        }
        top = PlaceBoard(n, boardTop);
        view->move(record.Board.Left, view->y());
        ScrollBox1->Add(view, record.Board);
        if (record.PatternText)
            ScrollBox1->Add(PatternTextViews[n], *record.PatternText);

        made = n;
        if (n % kChunksPerFlush == 0)
            QCoreApplication::sendPostedEvents();
        if (progress && !progress->Made(n, count))
            break;
    }
    progress.reset();
    close1->setEnabled(true);
    // A search still open goes on in the new document.
    if (FindBar1->isVisible())
        FFind->Search();
    if (made < count)
        Application.ShowMessage(QStringLiteral("Opening was stopped: chunks 1 to %1 of %2 are shown.").arg(made).arg(count));
    if (proseCut)
        Application.ShowMessage(QStringLiteral("Some prose lines are too long to show whole; they are shown cut."));
}
