#include "app/boards/LivingBoard.h"

#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Application.h"
#include "platform/Graphics.h"

#include <QLabel>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace {

// How long a step of a board that runs as fast as it goes may take before the GUI thread is
// shown the generation reached: about one frame.
constexpr auto kSlice = std::chrono::milliseconds(15);

// Whether any of the widget lies inside all its ancestors, so that a paint could show it: found
// by walking up, which costs the same however many other controls the document has.
bool InSight(const QWidget& widget)
{
    if (!widget.isVisible())
        return false;
    QRect area = widget.rect();
    for (const QWidget* child = &widget; const QWidget* parent = child->parentWidget(); child = parent) {
        area = area.translated(child->pos()) & parent->rect();
        if (area.isEmpty())
            return false;
    }
    return !area.isEmpty();
}

} // namespace

TLivingBoard::TLivingBoard(TCellDraw* view, int number)
    : QObject(view), FView(view), FNumber(number)
{
    // A click or Tab gives the board the keyboard focus.
    view->setFocusPolicy(Qt::StrongFocus);
    view->installEventFilter(this);
}

TLivingBoard::~TLivingBoard()
{
    Cancel();
    Wait();
    delete FFocusMark;
}

TLivingBoard* TLivingBoard::Of(const TCellDraw* view)
{
    return view ? view->findChild<TLivingBoard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

const TBoardRule& TLivingBoard::Rule()
{
    return Document.Chunk(FNumber).Rule();
}

// The run, made from the record's cells the first time it is needed. False, after a message
// naming the rule, when the rule cannot be run.
bool TLivingBoard::Ready()
{
    const TBoardRule& rule = Rule();
    if (!rule.Rule) {
        Application.ShowMessage(QString::fromStdString(rule.Problem));
        return false;
    }
    if (!FRun)
        Load();
    return true;
}

// The part of the plane the board shows: the cells its view holds.
life::Rect TLivingBoard::Area() const
{
    return {0, 0, FView->HeldColumns(), FView->HeldRows()};
}

// The run starts from the pattern's cells that the board holds.
void TLivingBoard::Load()
{
    const life::Rect area = Area();
    const std::vector<life::Cell> held =
        Document.Chunk(FNumber).Pattern.CellsWithin(static_cast<int>(area.Width), static_cast<int>(area.Height));
    FRun = std::make_unique<TBoardRun>(held, Rule());
    FShown.Population = held.size();
}

void TLivingBoard::Run()
{
    if (FRunning || !Ready())
        return;
    FRunning = true;
    FDue = 0;
    StartTicks();
    Pump();
}

// At a set speed, a timer makes one generation due per tick; as fast as it goes needs none.
void TLivingBoard::StartTicks()
{
    StopTicks();
    if (FRunning && FSpeed > 0)
        FTimerId = startTimer(1000 / FSpeed, Qt::PreciseTimer);
}

void TLivingBoard::StopTicks()
{
    if (FTimerId != 0)
        killTimer(FTimerId);
    FTimerId = 0;
}

// A board slower than its speed catches up by a tenth of a second at most, so that it still shows
// a new generation every few ticks instead of ever longer runs of them.
void TLivingBoard::timerEvent(QTimerEvent*)
{
    FDue = std::min<std::uint64_t>(FDue + 1, std::max(1, FSpeed / 10));
    Pump();
}

void TLivingBoard::Pause()
{
    if (!FRunning)
        return;
    FRunning = false;
    StopTicks();
    FDue = 0;
}

void TLivingBoard::ToggleRun()
{
    if (FRunning)
        Pause();
    else
        Run();
}

void TLivingBoard::Step(std::uint64_t generations)
{
    if (!Ready())
        return;
    Pause();
    FDue += generations;
    Pump();
}

void TLivingBoard::SetSpeed(int generationsPerSecond)
{
    FSpeed = generationsPerSecond;
    if (!FRunning)
        return;
    StartTicks();
    Pump();
}

void TLivingBoard::Reset()
{
    Cancel();
    Settle();
    if (FRun)
        FRun->Reset();
    FShown = TFrame{0, FShown.Population, nullptr};
    if (FRun)
        FShown.Population = FRun->Population();
    FView->SetLiveCells(nullptr);
    UpdateReadout();
    FView->update();
}

std::string TLivingBoard::Rle()
{
    Settle();
    if (!FRun)
        Load();
    return FRun->Rle();
}

void TLivingBoard::Advance(std::uint64_t generations)
{
    Settle();
    if (!FRun)
        Load();
    const life::Rect area = Area();
    try {
        FRun->Step(generations);
    } catch (...) {
        // The run holds the last generation it reached; that is what the board shows.
        Show(MakeFrame(area));
        throw;
    }
    Show(MakeFrame(area));
}

// Hands what is due to the pool when no step is under way: a slice of time when the board runs
// as fast as it goes, else the generations asked for.
void TLivingBoard::Pump()
{
    if (FStepping)
        return;
    if (FRunning && FSpeed == 0) {
        Submit(0, true);
    } else if (FDue > 0) {
        Submit(FDue, false);
        FDue = 0;
    }
}

void TLivingBoard::Submit(std::uint64_t generations, bool timed)
{
    FStepping = true;
    const std::uint64_t id = ++FStepId;
    const life::Rect area = Area();
    {
        const std::lock_guard lock(FMutex);
        FInFlight = true;
    }
    FCancel = false;
    QThreadPool::globalInstance()->start([this, id, generations, timed, area] { Work(id, generations, timed, area); });
}

// On a thread of the pool. Touches the universe and the published frame only; the GUI thread
// hears of the outcome through a queued call, posted before the step counts as done, so that the
// board cannot go before the call is posted (and Qt drops calls to a board that has gone).
void TLivingBoard::Work(std::uint64_t id, std::uint64_t generations, bool timed, life::Rect area)
{
    std::string failure;
    try {
        if (timed)
            FRun->StepUntil(std::numeric_limits<std::uint64_t>::max(), std::chrono::steady_clock::now() + kSlice, FCancel);
        else
            FRun->StepUntil(generations, std::chrono::steady_clock::time_point::max(), FCancel);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    TFrame frame = MakeFrame(area);

    const std::lock_guard lock(FMutex);
    FPublished = std::move(frame);
    FFailure = std::move(failure);
    QMetaObject::invokeMethod(this, [this, id] { Finished(id, true); }, Qt::QueuedConnection);
    FInFlight = false;
    FDone.notify_all();
}

TLivingBoard::TFrame TLivingBoard::MakeFrame(const life::Rect& area) const
{
    return {FRun->Generation(), FRun->Population(), std::make_shared<TLiveCells>(FRun->Cells(area))};
}

// On the GUI thread: shows the outcome of step `id` once, and hands out what is due next.
void TLivingBoard::Finished(std::uint64_t id, bool proceed)
{
    if (!FStepping || id != FStepId)
        return;
    FStepping = false;
    TFrame frame;
    std::string failure;
    {
        const std::lock_guard lock(FMutex);
        frame = std::move(FPublished);
        failure = std::move(FFailure);
    }
    Show(std::move(frame));
    if (!failure.empty()) {
        Pause();
        FDue = 0;
        Application.ShowMessage(QString::fromStdString(failure));
        return;
    }
    if (proceed)
        Pump();
}

void TLivingBoard::Show(TFrame frame)
{
    FShown = std::move(frame);
    FView->SetLiveCells(FShown.Cells);
    UpdateReadout();
    // A board out of sight is not painted; it shows its latest generation when it comes back.
    if (InSight(*FView))
        FView->update();
}

void TLivingBoard::Cancel()
{
    Pause();
    FCancel = true;
}

void TLivingBoard::Wait()
{
    std::unique_lock lock(FMutex);
    FDone.wait(lock, [this] { return !FInFlight; });
}

void TLivingBoard::Settle()
{
    if (!FStepping)
        return;
    Wait();
    Finished(FStepId, false);
}

QString TLivingBoard::Readout()
{
    return QStringLiteral("Generation %1, population %2").arg(FShown.Generation).arg(FShown.Population);
}

// The readout shows at the board's bottom left while the board is not in its start state, on
// boards large enough to keep most of their cells clear of it.
void TLivingBoard::UpdateReadout()
{
    if (AtStart()) {
        if (FReadout)
            FReadout->hide();
        return;
    }
    if (!FReadout) {
        FReadout = new QLabel(FView);
        QPalette colours = FReadout->palette();
        colours.setColor(QPalette::Window, QColor::fromRgb(PixelOf(clCream)));
        colours.setColor(QPalette::WindowText, QColor::fromRgb(PixelOf(clNavy)));
        FReadout->setPalette(colours);
        FReadout->setAutoFillBackground(true);
        FReadout->setMargin(2);
        FReadout->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    FReadout->setText(Readout());
    FReadout->adjustSize();
    const QSize size = FReadout->size();
    FReadout->move(1, FView->height() - 1 - size.height());
    FReadout->setVisible(FView->width() >= 2 * size.width() && FView->height() >= 4 * size.height());
}

void StopEveryBoard()
{
    for (TCellDraw* view : BoardViews)
        if (TLivingBoard* board = TLivingBoard::Of(view))
            board->Cancel();
    for (TCellDraw* view : BoardViews)
        if (TLivingBoard* board = TLivingBoard::Of(view))
            board->Wait();
}
