// The board's own commands: a click gives it the keyboard focus, its keys run, step, reset and
// copy it while it has the focus, and a right-click opens its menu. Keys it does not take
// (Escape, the arrows, paging) go on to the scroll box as everywhere else.

#include "app/boards/LivingBoard.h"

#include "components/CellDraw.h"
#include "platform/Application.h"

#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

namespace {

// How far the focus mark lies outside the board: its one-pixel frame leaves one pixel of the
// background between itself and the board's border. The boards' neighbours keep at least this
// distance, so the mark covers nothing but background.
constexpr int kFocusMarkDistance = 2;

// The focus mark: a frame in the highlight colour along its edges; the board covers the rest.
class TFocusMark : public QWidget {
public:
    explicit TFocusMark(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QString SpeedCaption(int speed)
{
    if (speed == 0)
        return QStringLiteral("As fast as it goes");
    return speed == 1 ? QStringLiteral("1 generation a second") : QStringLiteral("%1 generations a second").arg(speed);
}

// A menu command that shows its key; the key itself works through the board's key handling.
QAction* AddCommand(QMenu& menu, const QString& caption, const QKeySequence& key, std::function<void()> command)
{
    QAction* action = menu.addAction(caption);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, &menu, [command = std::move(command)] {
        Application.RunCommand(command);
    });
    return action;
}

} // namespace

void TLivingBoard::CopyAsRle()
{
    const std::string text = Rle();
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    // Copying waited for the step under way; a running board goes on.
    Pump();
}

bool TLivingBoard::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    std::function<void()> command;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier)
        command = [this] { ToggleRun(); };
    else if ((key == Qt::Key_Space || key == Qt::Key_N) && modifiers == Qt::NoModifier)
        command = [this] { Step(1); };
    else if (key == Qt::Key_Space && modifiers == Qt::ShiftModifier)
        command = [this] { Step(10); };
    else if (key == Qt::Key_R && modifiers == Qt::NoModifier)
        command = [this] { Reset(); };
    else if (key == Qt::Key_C && modifiers == Qt::ControlModifier)
        command = [this] { CopyAsRle(); };
    if (!command)
        return false;
    Application.RunCommand(command);
    return true;
}

void TLivingBoard::ShowMenu(const QPoint& globalPosition)
{
    QMenu menu;
    AddCommand(menu, FRunning ? QStringLiteral("&Pause") : QStringLiteral("&Run"), Qt::Key_Return,
               [this] { ToggleRun(); });
    AddCommand(menu, QStringLiteral("&Step"), Qt::Key_Space, [this] { Step(1); });
    AddCommand(menu, QStringLiteral("Step &10"), Qt::SHIFT | Qt::Key_Space, [this] { Step(10); });
    AddCommand(menu, QStringLiteral("R&eset"), Qt::Key_R, [this] { Reset(); });
    QMenu* speeds = menu.addMenu(QStringLiteral("Spee&d"));
    auto* group = new QActionGroup(speeds);
    for (const int speed : kSpeeds) {
        QAction* action = speeds->addAction(SpeedCaption(speed));
        action->setCheckable(true);
        action->setChecked(speed == FSpeed);
        group->addAction(action);
        connect(action, &QAction::triggered, &menu, [this, speed] { SetSpeed(speed); });
    }
    menu.addSeparator();
    AddCommand(menu, QStringLiteral("&Copy as RLE"), Qt::CTRL | Qt::Key_C, [this] { CopyAsRle(); });
    if (!AtStart()) {
        menu.addSeparator();
        menu.addAction(Readout())->setEnabled(false);
    }
    menu.exec(globalPosition);
}

// The mark lies under the board, in the board's parent, within that parent's present size, so
// that it never makes the scroll box's content larger.
void TLivingBoard::ShowFocusMark(bool shown)
{
    QWidget* parent = FView->parentWidget();
    if (!shown || !parent) {
        if (FFocusMark)
            FFocusMark->hide();
        return;
    }
    if (!FFocusMark || FFocusMark->parentWidget() != parent) {
        delete FFocusMark;
        FFocusMark = new TFocusMark(parent);
    }
    const int d = kFocusMarkDistance;
    FFocusMark->setGeometry(FView->geometry().adjusted(-d, -d, d, d) & parent->rect());
    FFocusMark->stackUnder(FView);
    FFocusMark->show();
}

bool TLivingBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FView)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The board's keys are the board's while it has the focus, whatever the window binds.
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        const bool ours = code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space
            || code == Qt::Key_N || code == Qt::Key_R || (code == Qt::Key_C && key->modifiers() & Qt::ControlModifier);
        if (ours)
            event->accept();
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        return HandleKey(key->key(), key->modifiers());
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        ShowFocusMark(FView->hasFocus() && FView->isVisible());
        return false;
    case QEvent::ContextMenu:
        ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::ToolTip:
        if (AtStart())
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Readout(), FView);
        return true;
    default:
        return false;
    }
}
