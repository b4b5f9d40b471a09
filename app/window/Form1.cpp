#include "app/window/Form1.h"

#include "app/boards/BoardIdentifier.h"
#include "app/boards/LivingBoard.h"
#include "app/find/DocumentFind.h"
#include "app/find/FindBar.h"
#include "app/Globals.h"
#include "app/window/OpenProgress.h"
#include "app/window/StackView.h"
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

// A menu command with the desktop's standard keys and no platform role. The keys reach the
// command wherever the focus is in the window, a prose box included. A desktop that names no
// standard keys for the command (Qt's plain platforms have none for Quit) gets `usual`.
QAction* AddCommand(QMenu* menu, const QString& caption, QKeySequence::StandardKey keys, const QKeySequence& usual)
{
    QAction* action = menu->addAction(caption);
    action->setMenuRole(QAction::NoRole);
    const QList<QKeySequence> standard = QKeySequence::keyBindings(keys);
    action->setShortcuts(standard.isEmpty() ? QList<QKeySequence>{usual} : standard);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// The one local file a drag carries, in the file system's own bytes (the URL's, which hold a
// name that is not UTF-8 as it is), or an empty string when it carries anything else.
std::string DroppedFile(const QMimeData* data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::string();
    const QUrl& url = data->urls().constFirst();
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
    open1 = AddCommand(File1, QStringLiteral("&Open"), QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    close1 = AddCommand(File1, QStringLiteral("&Close"), QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W));
    close1->setEnabled(false);
    OpenDialog1 = std::make_unique<TOpenDialog>(this);
    Exit1 = AddCommand(File1, QStringLiteral("E&xit"), QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    find1 = AddCommand(Edit1, QStringLiteral("&Find..."), QKeySequence::Find, QKeySequence(Qt::CTRL | Qt::Key_F));
    findNext1 = AddCommand(Edit1, QStringLiteral("Find &Next"), QKeySequence::FindNext, QKeySequence(Qt::Key_F3));
    findPrevious1 = AddCommand(Edit1, QStringLiteral("Find &Previous"), QKeySequence::FindPrevious,
                               QKeySequence(Qt::SHIFT | Qt::Key_F3));
    View1 = MainMenu1->addMenu(QStringLiteral("&View"));
    zoomIn1 = AddCommand(View1, QStringLiteral("Zoom &In"), QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl+= as well: the key that carries + without Shift on most keyboards.
    QList<QKeySequence> zoomInKeys = zoomIn1->shortcuts();
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)})
        if (!zoomInKeys.contains(keys))
            zoomInKeys.append(keys);
    zoomIn1->setShortcuts(zoomInKeys);
    zoomOut1 = AddCommand(View1, QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus));
    actualSize1 = AddCommand(View1, QStringLiteral("&Actual Size"), QKeySequence::UnknownKey, QKeySequence(Qt::CTRL | Qt::Key_0));
    // The arrows of the keypad step as well as the others.
    nextBoard1 = new QAction(QStringLiteral("Next Board"), this);
    nextBoard1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Down), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Down)});
    previousBoard1 = new QAction(QStringLiteral("Previous Board"), this);
    previousBoard1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Up), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Up)});
    for (QAction* step : {nextBoard1, previousBoard1}) {
        step->setShortcutContext(Qt::WindowShortcut);
        addAction(step);
    }

    connect(open1, &QAction::triggered, this, [this] { Application.RunCommand([this] { open1Click(open1); }); });
    connect(close1, &QAction::triggered, this, [this] { Application.RunCommand([this] { close1Click(close1); }); });
    connect(Exit1, &QAction::triggered, this, [this] { Application.RunCommand([this] { Exit1Click(Exit1); }); });
    connect(find1, &QAction::triggered, this, [this] { Application.RunCommand([this] { find1Click(find1); }); });
    connect(findNext1, &QAction::triggered, this, [this] { Application.RunCommand([this] { findNext1Click(findNext1); }); });
    connect(findPrevious1, &QAction::triggered, this,
            [this] { Application.RunCommand([this] { findPrevious1Click(findPrevious1); }); });
    connect(zoomIn1, &QAction::triggered, this, [this] { Application.RunCommand([this] { zoomIn1Click(zoomIn1); }); });
    connect(zoomOut1, &QAction::triggered, this, [this] { Application.RunCommand([this] { zoomOut1Click(zoomOut1); }); });
    connect(actualSize1, &QAction::triggered, this,
            [this] { Application.RunCommand([this] { actualSize1Click(actualSize1); }); });
    connect(nextBoard1, &QAction::triggered, this, [this] { Application.RunCommand([this] { nextBoard1Click(nextBoard1); }); });
    connect(previousBoard1, &QAction::triggered, this,
            [this] { Application.RunCommand([this] { previousBoard1Click(previousBoard1); }); });

    FFind = std::make_unique<TDocumentFind>(*ScrollBox1, *FindBar1);
    FIdentifier = new TBoardIdentifier([this] { return ChunksInView(*ScrollBox1); }, this);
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

TForm1::~TForm1() = default;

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
    // and the open collection met there, are said.
    const TEmptyOutcome emptied = EmptyScratchFolder(Document.Identity);
    for (const std::optional<std::string>& message : {emptied.Busy, emptied.CollectionKept})
        if (message)
            Application.ShowMessage(QString::fromLocal8Bit(message->c_str()));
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
