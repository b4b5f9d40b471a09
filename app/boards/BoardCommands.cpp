// The board's own commands: a click gives it the keyboard focus, its keys run, step, reset, copy,
// zoom and pan it while it has the focus, and a right-click opens its menu; the wheel with Ctrl
// zooms its stage about the pointer and a drag pans it. Keys it does not take (Escape, paging,
// the keys with Ctrl that it does not bind) go on to the scroll box and the window as everywhere
// else.

#include "app/boards/BoardCommands.h"

#include "app/boards/BoardIdentifier.h"
#include "app/boards/BoardTitle.h"
#include "app/boards/IdentityDetails.h"
#include "app/boards/LivingBoard.h"

#include "components/CellDraw.h"
#include "document/ChunkIdentity.h"
#include "document/Document.h"
#include "platform/Application.h"

#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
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
    using M = TBoardMenu;
    static const std::vector<TBoardCommand> commands = {
        {QStringLiteral("&Run"), QStringLiteral("&Pause"), {Qt::Key_Return, Qt::Key_Enter},
         [](TLivingBoard& board) { board.ToggleRun(); }},
        {QStringLiteral("&Step"), {}, {Qt::Key_Space, Qt::Key_N}, [](TLivingBoard& board) { board.Step(1); }},
        {QStringLiteral("Step &10"), {}, {Qt::SHIFT | Qt::Key_Space}, [](TLivingBoard& board) { board.Step(10); }},
        {QStringLiteral("R&eset"), {}, {Qt::Key_R}, [](TLivingBoard& board) { board.Reset(); }},
        {QStringLiteral("&Faster"), {}, {Qt::Key_Plus, Qt::SHIFT | Qt::Key_Plus, Qt::Key_Equal},
         [](TLivingBoard& board) { board.Faster(); }, false, M::Speed},
        {QStringLiteral("&Slower"), {}, {Qt::Key_Minus}, [](TLivingBoard& board) { board.Slower(); }, false, M::Speed},
        {QStringLiteral("&Normal speed and step"), {}, {Qt::Key_0}, [](TLivingBoard& board) { board.NormalSpeed(); },
         false, M::Speed},
        {QStringLiteral("&Fit"), {}, {Qt::Key_F}, [](TLivingBoard& board) { board.Fit(); }, false, M::View},
        {QStringLiteral("&Autofit"), {}, {Qt::SHIFT | Qt::Key_F}, [](TLivingBoard& board) { board.ToggleAutofit(); },
         false, M::View, [](const TLivingBoard& board) { return board.Staged() ? board.Camera().Autofit() : true; }},
        {QStringLiteral("Zoom &in"), {}, {Qt::Key_BracketRight}, [](TLivingBoard& board) { board.ZoomBy(1); }, true, M::View},
        {QStringLiteral("Zoom &out"), {}, {Qt::Key_BracketLeft}, [](TLivingBoard& board) { board.ZoomBy(-1); }, false, M::View},
        {QStringLiteral("&One cell a pixel"), {}, {Qt::Key_1}, [](TLivingBoard& board) { board.OneCellAPixel(); }, false,
         M::View},
        {QStringLiteral("Pan &left"), {}, {Qt::Key_Left}, [](TLivingBoard& board) { board.PanBy(-1, 0); }, true, M::View},
        {QStringLiteral("Pan &right"), {}, {Qt::Key_Right}, [](TLivingBoard& board) { board.PanBy(1, 0); }, false, M::View},
        {QStringLiteral("Pan &up"), {}, {Qt::Key_Up}, [](TLivingBoard& board) { board.PanBy(0, -1); }, false, M::View},
        {QStringLiteral("Pan &down"), {}, {Qt::Key_Down}, [](TLivingBoard& board) { board.PanBy(0, 1); }, false, M::View},
        {QStringLiteral("&Go to generation..."), {}, {Qt::Key_G}, [](TLivingBoard& board) { board.AskGoTo(); }},
        {QStringLiteral("&Copy as RLE"), {}, {Qt::CTRL | Qt::Key_C}, [](TLivingBoard& board) { board.CopyAsRle(); }, true},
        {QStringLiteral("Copy as &macrocell"), {}, {Qt::CTRL | Qt::SHIFT | Qt::Key_C},
         [](TLivingBoard& board) { board.CopyAsMacrocell(); }},
        {QStringLiteral("&Identify"), {}, {Qt::Key_I}, [](TLivingBoard& board) { board.Identify(); }},
        {QStringLiteral("Save &As..."), {}, {Qt::CTRL | Qt::SHIFT | Qt::Key_S}, [](TLivingBoard& board) { board.SaveAs(); }},
        {QStringLiteral("Open the menu"), {}, {Qt::Key_Menu, Qt::SHIFT | Qt::Key_F10},
         [](TLivingBoard& board) { board.OpenMenu(); }, false, TBoardMenu::Main, nullptr, false},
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

void TLivingBoard::CopyAsMacrocell()
{
    const std::optional<std::string> text = Macrocell();
    if (!text) {
        Application.ShowMessage(QStringLiteral("A macrocell holds cells of two states, and this board's rule has %1; "
                                               "Copy as RLE copies them.")
                                    .arg(Life().Run->StateCount()));
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(*text));
    Pump();
}

void TLivingBoard::Identify()
{
    TBoardIdentifier* identifier = TBoardIdentifier::OfWindow();
    const bool known = Document.Chunk(FNumber).Identity.has_value();
    if (!known && identifier && identifier->Running() && !identifier->Tried(FNumber)) {
        TLife& life = Life();
        if (!life.IdentityAsked) {
            life.IdentityAsked = true;
            connect(identifier, &TBoardIdentifier::Identified, this, [this](int number) {
                if (number == FNumber && FLife->IdentityAsked)
                    ShowIdentity();
            });
        }
        identifier->Ask(FNumber);
        return;
    }
    if (!known && Document.Chunk(FNumber).HasBoard())
        Document.Chunk(FNumber).Identity = IdentifyChunk(Document.Chunk(FNumber), FView->HeldColumns(), FView->HeldRows());
    ShowIdentity();
}

void TLivingBoard::ShowIdentity()
{
    Life().IdentityAsked = false;
    const THeldOptional<life::Identity>& identity = Document.Chunk(FNumber).Identity;
    if (!identity) {
        const TBoardRule& rule = Rule();
        Application.ShowMessage(rule.Runs() ? QStringLiteral("This board has no pattern to identify.")
                                          : QString::fromStdString(rule.Problem));
        return;
    }
    Application.ShowMessage(IdentityDetails(*identity));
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
// of a command, with any modifiers but Ctrl, and one with Ctrl only with Ctrl, so that the
// window's own Ctrl keys still work on a focused board.
bool TLivingBoard::OwnsKey(int key, Qt::KeyboardModifiers modifiers)
{
    for (const TBoardCommand& command : BoardCommands())
        for (const QKeyCombination combination : command.Keys)
            if (combination.key() == key
                && bool(combination.keyboardModifiers() & Qt::ControlModifier) == bool(modifiers & Qt::ControlModifier))
                return true;
    return false;
}

// The menu: the commands in the table's order, those of the View and Speed submenus gathered in
// them where the first of each stands, the speeds at the end of the Speed submenu, and the live
// figures last, which follow the board while the menu shows.
void TLivingBoard::ShowMenu(const QPoint& globalPosition)
{
    TLife& life = Life();
    QMenu menu;
    QMenu* view = nullptr;
    QMenu* speed = nullptr;
    for (const TBoardCommand& command : BoardCommands()) {
        if (!command.InMenu)
            continue;
        QMenu* into = &menu;
        if (command.Menu == TBoardMenu::View)
            into = view ? view : (view = menu.addMenu(QStringLiteral("&View")));
        else if (command.Menu == TBoardMenu::Speed)
            into = speed ? speed : (speed = menu.addMenu(QStringLiteral("Spee&d")));
        if (command.AfterSeparator)
            into->addSeparator();
        const QString caption = Running() && !command.RunningCaption.isEmpty() ? command.RunningCaption : command.Caption;
        QAction* action = AddCommand(*into, caption, command.Keys.front(), [this, &command] { command.Run(*this); });
        if (command.Checked) {
            action->setCheckable(true);
            action->setChecked(command.Checked(*this));
        }
    }
    if (speed)
        AddSpeeds(*speed);
    if (!AtStart()) {
        menu.addSeparator();
        life.MenuReadout = menu.addAction(Readout());
        life.MenuReadout->setEnabled(false);
    }
    menu.exec(globalPosition);
}

// The Menu key and Shift+F10 open the menu over the middle of the part of the board in sight.
void TLivingBoard::OpenMenu()
{
    const QRect inSight = FView->visibleRegion().boundingRect();
    ShowMenu(FView->mapToGlobal((inSight.isEmpty() ? FView->rect() : inSight).center()));
}

// Every board's tooltip has one layout: the pattern's name when the collection gives one, what the
// pattern is once it has been identified, its figures once it has left its start state, and how
// to work it. A board not identified yet is identified next, for the tooltip after this one.
QString TLivingBoard::ToolTip()
{
    const TChunkRecord& record = Document.Chunk(FNumber);
    QStringList lines = BoardTitle(record);
    if (!record.Identity)
        if (TBoardIdentifier* identifier = TBoardIdentifier::OfWindow())
            identifier->Ask(FNumber);
    if (!AtStart())
        lines.append(Readout());
    lines.append(QStringLiteral("Click, then Enter to run; right-click for more"));
    return lines.join(QLatin1Char('\n'));
}

void TLivingBoard::AddSpeeds(QMenu& speeds)
{
    speeds.addSeparator();
    auto* group = new QActionGroup(&speeds);
    for (const int speed : kSpeeds) {
        QAction* action = speeds.addAction(SpeedCaption(speed));
        action->setCheckable(true);
        action->setChecked(speed == Speed());
        group->addAction(action);
        connect(action, &QAction::triggered, &speeds, [this, speed] { SetSpeed(speed); });
    }
}

// A drag on the stage pans it with the pointer; the wheel with Ctrl zooms it about the pointer,
// a step of the wheel a rung, and without Ctrl scrolls the document as everywhere else.
bool TLivingBoard::HandleMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a staged board, which lives, is dragged.
        if (FLife) {
            FLife->Dragging = mouse->button() == Qt::LeftButton && Staged();
            FLife->DragFrom = mouse->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!FLife || !FLife->Dragging || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint at = mouse->position().toPoint();
        const QPoint moved = at - FLife->DragFrom;
        FLife->DragFrom = at;
        if (!moved.isNull())
            Application.RunCommand([this, moved] { PanPixels(-moved.x(), -moved.y()); });
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (FLife)
            FLife->Dragging = false;
        return false;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        const int delta = wheel->angleDelta().y();
        if (delta != 0)
            Application.RunCommand([this, delta, at = wheel->position().toPoint()] { ZoomAbout(delta > 0 ? 1 : -1, at); });
        return true;
    }
    default:
        return false;
    }
}

// The mark lies under the board, in the board's parent, within that parent's present size, so
// that it never makes the scroll box's content larger.
void TLivingBoard::ShowFocusMark(bool shown)
{
    QWidget* parent = FView->parentWidget();
    if (!shown || !parent) {
        if (FLife && FLife->FocusMark)
            FLife->FocusMark->hide();
        return;
    }
    TLife& life = Life();
    if (!life.FocusMark || life.FocusMark->parentWidget() != parent) {
        delete life.FocusMark;
        life.FocusMark = new TFocusMark(parent);
    }
    const int d = kFocusMarkDistance;
    life.FocusMark->setGeometry(FView->geometry().adjusted(-d, -d, d, d) & parent->rect());
    life.FocusMark->stackUnder(FView);
    life.FocusMark->show();
}

bool TLivingBoard::ViewEvent(QEvent* event)
{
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
    case QEvent::Paint:
        if (FLife)
            FLife->InView = true;
        return false;
    case QEvent::ContextMenu:
        ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::ToolTip: {
        TLife& life = Life();
        life.TipText = ToolTip();
        if (life.TipText.isEmpty())
            return false;
        life.TipAt = static_cast<QHelpEvent*>(event)->globalPos();
        QToolTip::showText(life.TipAt, life.TipText, FView);
        return true;
    }
    default:
        return HandleMouse(event);
    }
}
