// The board's own commands: a click gives it the keyboard focus, its keys run, step, reset and
// copy it while it has the focus, and a right-click opens its menu. Keys it does not take
// (Escape, the arrows, paging) go on to the scroll box as everywhere else.

#include "app/boards/BoardCommands.h"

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

#include <algorithm>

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

const std::vector<TBoardCommand>& BoardCommands()
{
    static const std::vector<TBoardCommand> commands = {
        {QStringLiteral("&Run"), QStringLiteral("&Pause"), {Qt::Key_Return, Qt::Key_Enter},
         [](TLivingBoard& board) { board.ToggleRun(); }},
        {QStringLiteral("&Step"), {}, {Qt::Key_Space, Qt::Key_N}, [](TLivingBoard& board) { board.Step(1); }},
        {QStringLiteral("Step &10"), {}, {Qt::SHIFT | Qt::Key_Space}, [](TLivingBoard& board) { board.Step(10); }},
        {QStringLiteral("R&eset"), {}, {Qt::Key_R}, [](TLivingBoard& board) { board.Reset(); }, false, true},
        {QStringLiteral("&Copy as RLE"), {}, {Qt::CTRL | Qt::Key_C}, [](TLivingBoard& board) { board.CopyAsRle(); }, true},
        {QStringLiteral("Save &As..."), {}, {Qt::CTRL | Qt::SHIFT | Qt::Key_S}, [](TLivingBoard& board) { board.SaveAs(); }},
        {QStringLiteral("Open the menu"), {}, {Qt::Key_Menu, Qt::SHIFT | Qt::Key_F10},
         [](TLivingBoard& board) { board.OpenMenu(); }, false, false, false},
    };
    return commands;
}

void TLivingBoard::CopyAsRle()
{
    const std::string text = RleWithNotes();
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    // Copying waited for the step under way; a running board goes on.
    Pump();
}

bool TLivingBoard::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const QKeyCombination pressed(modifiers & ~Qt::KeypadModifier, static_cast<Qt::Key>(key));
    for (const TBoardCommand& command : BoardCommands()) {
        if (std::find(command.Keys.begin(), command.Keys.end(), pressed) == command.Keys.end())
            continue;
        Application.RunCommand([this, &command] { command.Run(*this); });
        return true;
    }
    return false;
}

// The board's keys are the board's while it has the focus, whatever the window binds: every key
// of a command, with any modifiers, and one with Ctrl only with Ctrl.
bool TLivingBoard::OwnsKey(int key, Qt::KeyboardModifiers modifiers)
{
    for (const TBoardCommand& command : BoardCommands())
        for (const QKeyCombination combination : command.Keys)
            if (combination.key() == key
                && (!(combination.keyboardModifiers() & Qt::ControlModifier) || (modifiers & Qt::ControlModifier)))
                return true;
    return false;
}

void TLivingBoard::ShowMenu(const QPoint& globalPosition)
{
    QMenu menu;
    for (const TBoardCommand& command : BoardCommands()) {
        if (!command.InMenu)
            continue;
        if (command.AfterSeparator)
            menu.addSeparator();
        const QString caption = FRunning && !command.RunningCaption.isEmpty() ? command.RunningCaption : command.Caption;
        AddCommand(menu, caption, command.Keys.front(), [this, &command] { command.Run(*this); });
        if (command.SpeedsAfter)
            AddSpeeds(menu);
    }
    if (!AtStart()) {
        menu.addSeparator();
        menu.addAction(Readout())->setEnabled(false);
    }
    menu.exec(globalPosition);
}

// The Menu key and Shift+F10 open the menu over the middle of the part of the board in sight.
void TLivingBoard::OpenMenu()
{
    const QRect inSight = FView->visibleRegion().boundingRect();
    ShowMenu(FView->mapToGlobal((inSight.isEmpty() ? FView->rect() : inSight).center()));
}

// Every board's tooltip has one layout: the pattern's name when the collection gives one, its
// figures once it has left its start state, and how to work it.
QString TLivingBoard::ToolTip()
{
    QStringList lines;
    const QString name = Notes().Name;
    if (!name.isEmpty())
        lines.append(name);
    if (!AtStart())
        lines.append(Readout());
    lines.append(QStringLiteral("Click, then Enter to run; right-click for more"));
    return lines.join(QLatin1Char('\n'));
}

void TLivingBoard::AddSpeeds(QMenu& menu)
{
    QMenu* speeds = menu.addMenu(QStringLiteral("Spee&d"));
    auto* group = new QActionGroup(speeds);
    for (const int speed : kSpeeds) {
        QAction* action = speeds->addAction(SpeedCaption(speed));
        action->setCheckable(true);
        action->setChecked(speed == FSpeed);
        group->addAction(action);
        connect(action, &QAction::triggered, &menu, [this, speed] { SetSpeed(speed); });
    }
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
        auto* key = static_cast<QKeyEvent*>(event);
        if (OwnsKey(key->key(), key->modifiers()))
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
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTip(), FView);
        return true;
    default:
        return false;
    }
}
