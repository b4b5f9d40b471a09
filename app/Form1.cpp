#include "app/Form1.h"

#include "app/Globals.h"
#include "app/ScratchFolderGuard.h"
#include "app/WindowIcon.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

#include <QCloseEvent>
#include <QFontDatabase>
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

// A menu command with no shortcut, no accelerator and no platform role.
QAction* AddCommand(QMenu* menu, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setMenuRole(QAction::NoRole);
    action->setShortcuts({});
    return action;
}

} // namespace

TForm1::TForm1()
{
    setWindowTitle(QStringLiteral("Gridscribe"));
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
    File1 = MainMenu1->addMenu(QStringLiteral("File"));
    open1 = AddCommand(File1, QStringLiteral("Open"));
    close1 = AddCommand(File1, QStringLiteral("Close"));
    close1->setEnabled(false);
    OpenDialog1 = std::make_unique<TOpenDialog>(this);
    Exit1 = AddCommand(File1, QStringLiteral("Exit"));

    connect(open1, &QAction::triggered, this, [this] { Application.RunCommand([this] { open1Click(open1); }); });
    connect(close1, &QAction::triggered, this, [this] { Application.RunCommand([this] { close1Click(close1); }); });
    connect(Exit1, &QAction::triggered, this, [this] { Application.RunCommand([this] { Exit1Click(Exit1); }); });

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
    EmptyScratchFolder(this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // However the window is closed: Exit, the title bar's button or the window menu.
    Application.RunCommand([this] { FormClose(this); });
    event->accept();
}
