#include "app/window/Form1.h"

#include "app/boards/BoardIdentifier.h"
#include "app/boards/LivingBoard.h"
#include "app/find/DocumentFind.h"
#include "app/find/FindBar.h"
#include "app/Globals.h"
#include "app/window/EmptyingStatus.h"
#include "app/window/OpenProgress.h"
#include "app/window/Reflow.h"
#include "app/window/StackView.h"
#include "app/window/ViewsGoing.h"
#include "app/window/WindowIcon.h"
#include "document/Document.h"
#include "document/ScratchFolderGuard.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The frame of the designed platform: the outer size counts it, the client area does not.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 46;

// The designed place and outer size of the window.
constexpr int kDesignLeft = 188;
constexpr int kDesignTop = 111;
constexpr int kDesignWidth = 591;
constexpr int kDesignHeight = 553;

// The one local file a drag carries, in the file system's own bytes (the URL's, which hold a
// name that is not UTF-8 as it is), or an empty string when it carries anything else.
std::string DroppedFile(const QMimeData* data)
{
    if (!data->hasUrls())
        return std::string();
    // The list is a copy: the URL is kept from it, not from a temporary.
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::string();
    const QUrl url = urls.constFirst();
    if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost"))
        return QFile::encodeName(url.toLocalFile()).toStdString();
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace

TForm1::TForm1()
{
    setWindowTitle(kCaption);
    setWindowIcon(WindowIcon());
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    setFont(font);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    setCentralWidget(Panel1);

    ScrollBox1 = new TScrollBox(Panel1);
    ScrollBox1->SetColor(clCream);
    ScrollBox1->SetSmooth(Qt::Horizontal, true);
    ScrollBox1->SetSmooth(Qt::Vertical, true);
    ScrollBox1->SetTracking(Qt::Horizontal, false);
    ScrollBox1->SetTracking(Qt::Vertical, true);
    auto* fill = new QVBoxLayout(Panel1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(ScrollBox1);
    // The find bar takes its height from the scroll box when it shows, never its width.
    FindBar1 = new TFindBar(Panel1);
    FindBar1->hide();
    fill->addWidget(FindBar1);

    MainMenu1 = new QMenuBar(this);
    setMenuBar(MainMenu1);
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    View1 = MainMenu1->addMenu(QStringLiteral("&View"));
    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    // Every command has the keys the table gives it, which reach it wherever the focus is in the
    // window, a prose box included, and no platform role.
    for (const TWindowCommand& command : WindowCommands()) {
        QMenu* menu = command.Menu ? this->*command.Menu : nullptr;
        if (menu && command.AfterSeparator)
            menu->addSeparator();
        QAction* action = menu ? menu->addAction(command.Caption) : new QAction(command.Caption, this);
        if (!menu)
            addAction(action);
        action->setMenuRole(QAction::NoRole);
        action->setCheckable(command.Checkable);
        action->setShortcuts(KeysOf(command));
        action->setShortcutContext(Qt::WindowShortcut);
        this->*command.Action = action;
        connect(action, &QAction::triggered, this,
                [this, &command, action] { Application.RunCommand([&] { (this->*command.Run)(action); }); });
    }
    close1->setEnabled(false);
    OpenDialog1 = std::make_unique<TOpenDialog>(this);
    OpenDialog1->SetFilters({QStringLiteral("Collections (*.txt *.rle *.lif *.life *.mc)"), QStringLiteral("All files (*)")});
    SetUpRecentFiles();
    // The empty window says in one quiet line, where the first prose would stand, how to open.
    ScrollBox1->SetEmptyText(QStringLiteral("To open a collection: File, Open (%1), drop its file here, or name it: gridscribe FILE")
                                 .arg(open1->shortcut().toString(QKeySequence::NativeText)),
                             QPoint(kMemoLeft, kFirstTop));

    FEmptying = new TEmptyingStatus(*this);
    FViewsGoing = new TViewsGoing(*ScrollBox1->Client(), *this);
    FFind = std::make_unique<TDocumentFind>(*ScrollBox1, *FindBar1);
    FIdentifier = new TBoardIdentifier([this] { return ChunksInView(*ScrollBox1); }, this);
    SetUpReflow();
    SetUpCaptions();
    ScrollBox1->SetBeforePlacing([this](QWidget* control) { ZoomPlacedBoard(control); });
    connect(FindBar1, &TFindBar::Changed, this, [this] { Application.RunCommand([this] { FFind->Search(); }); });
    connect(FindBar1, &TFindBar::NextRequested, this, [this] { Application.RunCommand([this] { FFind->Next(); }); });
    connect(FindBar1, &TFindBar::PreviousRequested, this, [this] { Application.RunCommand([this] { FFind->Previous(); }); });
    connect(FindBar1, &TFindBar::CloseRequested, this, [this] { Application.RunCommand([this] { CloseFindBar(); }); });
    // The boxes that come into view get their marks.
    connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        FFind->ViewMoved();
        FIdentifier->ViewMoved();
    });
    connect(ScrollBox1->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FFind->ViewMoved(); });

    // The document's keys (paging, Home and End, the arrows) go to the scroll box unless a prose
    // box is being edited.
    ScrollBox1->setFocus();

    // A file dropped anywhere on the window opens as if it had been chosen in the dialog.
    setAcceptDrops(true);

    // The client area below the menu gets the designed size less the designed frame.
    resize(kDesignWidth - kFrameWidth,
           kDesignHeight - kFrameHeight + MainMenu1->sizeHint().height());
    move(kDesignLeft, kDesignTop);

    OpenProgress = [this] { return std::make_unique<TOpenProgressDialog>(this); };

    FormCreate(this);
}

TForm1::~TForm1()
{
    // Before the scroll box, which holds them, goes with its own.
    FViewsGoing->Finish();
}

int TForm1::Width() const
{
    return Panel1->width() + kFrameWidth;
}

int TForm1::Height() const
{
    return Panel1->height() + kFrameHeight;
}

void TForm1::FormCreate(QObject* /*Sender*/)
{
    AppDir = ExtractFilePath(Application.ExeName());
    if (AppDir.empty())
        Application.ShowMessage(QString::fromUtf8(kNoProgramFolder));
}

void TForm1::Exit1Click(QObject* /*Sender*/)
{
    close();
}

void TForm1::FormClose(QObject* /*Sender*/)
{
    FIdentifier->Stop();
    StopEveryBoard();
    // Files that cannot be deleted at exit stay without a word; a folder held by another window,
    // and the open collection met there, are said. The window goes at once; the program ends
    // once the folder is empty, an emptying that a Close began included.
    FEmptying->Start(Document.Identity, false);
    hide();
    FEmptying->WaitForEnd(nullptr);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const std::string fileName = DroppedFile(event->mimeData());
    if (fileName.empty())
        return;
    event->acceptProposedAction();
    // The drag ends first, so its source is not kept waiting while the collection opens.
    QTimer::singleShot(0, this, [this, fileName] { Application.RunCommand([&] { OpenCollection(fileName); }); });
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Escape that nothing inside the window used closes the find bar.
    if (event->key() == Qt::Key_Escape && FindBar1->isVisible()) {
        CloseFindBar();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // However the window is closed: Exit, the title bar's button or the window menu.
    Application.RunCommand([this] { FormClose(this); });
    event->accept();
}
