#include "app/Form1.h"

#include "app/Document.h"
#include "app/Globals.h"
#include "app/LivingBoard.h"
#include "app/PatternReaders.h"
#include "app/ScratchFolderGuard.h"
#include "app/Splitting.h"
#include "components/CellDraw.h"
#include "platform/Application.h"
#include "platform/Memo.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr int kFirstTop = 3;
constexpr int kMemoLeft = 10;
constexpr int kMemoMargin = 40;
constexpr int kLineHeight = 14;
constexpr int kMemoGap = 2;
constexpr int kBoardGap = 30;
constexpr int kLeastBoardLeft = 10;

// Qt queues events for every control made in a shown window; handing them out now and then
// keeps the queue short, which keeps making many chunks linear in their number.
constexpr int kChunksPerFlush = 32;

class TUpdatesHeld {
public:
    explicit TUpdatesHeld(QWidget* widget) : FWidget(widget) { FWidget->setUpdatesEnabled(false); }
    ~TUpdatesHeld() { Release(); }
    void Release() { FWidget->setUpdatesEnabled(true); }
    TUpdatesHeld(const TUpdatesHeld&) = delete;
    TUpdatesHeld& operator=(const TUpdatesHeld&) = delete;

private:
    QWidget* FWidget;
};

// The file's name without its folder, as the title shows it.
QString BareName(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    return QFile::decodeName(fileName.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

} // namespace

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
    // The scratch folder is this window's alone until the views are made from its chunk files.
    const TScratchFolderLock scratch = ClaimScratchFolder(this, fileName);
    SplitCollection(this, fileName);
    Document.FileName = fileName;
    setWindowTitle(BareName(fileName) + QStringLiteral(" - ") + kCaption);

    // Nobody sees the stack while it is made: it is painted once, whole, when the command ends
    // (also when it ends early), instead of after every control.
    TUpdatesHeld held(ScrollBox1);
    int top = kFirstTop;
    const int count = ChunkCount;
    int shown = 0;
    bool proseCut = false;
    for (int n = 1; n <= count; ++n) {
        // Qt's largest widget bounds the scroll: chunks that would start below it are not made.
        if (top > QWIDGETSIZE_MAX)
            break;
        BoardViews.resize(n + 1);
        MemoViews.resize(n + 1);

        // Qt's parent is also the owner that destroys the control with the window. Each control
        // is shown once it is in place: moving a shown control costs Qt far more.
        auto* memo = new TMemo(ScrollBox1->Client());
        MemoViews[n] = memo;
        memo->resize(ScrollBox1->width() - kMemoMargin, memo->height());
        memo->move(kMemoLeft, memo->y());
        memo->LoadFromFile(ChunkFileName(n, ".txt"), Document.Encoding);
        proseCut = proseCut || memo->LinesCut();
        memo->resize(memo->width(), memo->LineCount() * kLineHeight);
        memo->SetBorderStyle(bsNone);
        memo->SetColor(ScrollBox1->Color());
        memo->move(memo->x(), top);
        memo->setVisible(true);
        top += memo->height() + kMemoGap;

        auto* view = new TCellDraw(ScrollBox1->Client());
        BoardViews[n] = view;
        view->resize(view->width(), 0);
        view->resize(0, 0);
        view->move(view->x(), top);
        new TLivingBoard(view, n);
        LoadPattern(this, ChunkFileName(n, ".lif"), n);
        view->move(std::max(Width() / 2 - view->width() / 2, kLeastBoardLeft), view->y());
        view->setVisible(true);
        top += view->height() + kBoardGap;

        shown = n;
        if (n % kChunksPerFlush == 0)
            QCoreApplication::sendPostedEvents();
    }
    // The stack shows before anything is said about it.
    held.Release();
    close1->setEnabled(true);
    if (proseCut)
        Application.ShowMessage(QStringLiteral("Some prose lines are too long to show whole; they are shown cut."));
    if (shown < count)
        Application.ShowMessage(
            QStringLiteral("This collection is too long to show whole: chunks 1 to %1 of %2 are shown.")
                .arg(shown)
                .arg(count));
}
