#include "app/Form1.h"

#include "app/Globals.h"
#include "app/LivingBoard.h"
#include "app/ScratchFolderGuard.h"
#include "app/WindowIcon.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QTimer>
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

// The one local file a drag carries, or an empty string when it carries anything else.
QString DroppedFile(const QMimeData* data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return QString();
    return data->urls().constFirst().toLocalFile();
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

    MainMenu1 = new QMenuBar(this);
    setMenuBar(MainMenu1);
    File1 = MainMenu1->addMenu(QStringLiteral("&File"));
    open1 = AddCommand(File1, QStringLiteral("&Open"), QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    close1 = AddCommand(File1, QStringLiteral("&Close"), QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W));
    close1->setEnabled(false);
    OpenDialog1 = std::make_unique<TOpenDialog>(this);
    Exit1 = AddCommand(File1, QStringLiteral("E&xit"), QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));

    connect(open1, &QAction::triggered, this, [this] { Application.RunCommand([this] { open1Click(open1); }); });
    connect(close1, &QAction::triggered, this, [this] { Application.RunCommand([this] { close1Click(close1); }); });
    connect(Exit1, &QAction::triggered, this, [this] { Application.RunCommand([this] { Exit1Click(Exit1); }); });

    // The document's keys (paging, Home and End, the arrows) go to the scroll box unless a prose
    // box is being edited.
    ScrollBox1->setFocus();

    // A file dropped anywhere on the window opens as if it had been chosen in the dialog.
    setAcceptDrops(true);

    // The client area below the menu gets the designed size less the designed frame.
    resize(kDesignWidth - kFrameWidth,
           kDesignHeight - kFrameHeight + MainMenu1->sizeHint().height());
    move(kDesignLeft, kDesignTop);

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
    StopEveryBoard();
    EmptyScratchFolder(this);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag ends first, so its source is not kept waiting while the collection opens.
    const std::string fileName = QFile::encodeName(file).toStdString();
    QTimer::singleShot(0, this, [this, fileName] { Application.RunCommand([&] { OpenCollection(fileName); }); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // However the window is closed: Exit, the title bar's button or the window menu.
    Application.RunCommand([this] { FormClose(this); });
    event->accept();
}
