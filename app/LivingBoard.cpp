#include "app/LivingBoard.h"

#include "app/Document.h"
#include "components/CellDraw.h"
#include "life/RleWriter.h"
#include "platform/Application.h"
#include "platform/Graphics.h"

#include <QLabel>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// How long a step of a board that runs as fast as it goes may take before the GUI thread is
// shown the generation reached: about one frame.
constexpr auto kSlice = std::chrono::milliseconds(15);

// The memory all running boards together may take for their universes. A step that would pass
// it stops its board with the universe's message.
constexpr std::size_t kUniverseBudget = life::Universe::DefaultMemoryBudget;
std::atomic<std::size_t> UniverseMemoryInUse{0};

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
    view->setFocusPolicy(Qt::ClickFocus);
    view->installEventFilter(this);
    Document.Chunk(number).Living = this;
}

TLivingBoard::~TLivingBoard()
{
    Cancel();
    Wait();
    delete FFocusMark;
    UniverseMemoryInUse -= FMemoryCounted;
    if (static_cast<std::size_t>(FNumber) < Document.Chunks.size() && Document.Chunks[FNumber].Living == this)
        Document.Chunks[FNumber].Living = nullptr;
}

TLivingBoard* TLivingBoard::Of(const TCellDraw* view)
{
    return view ? view->findChild<TLivingBoard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

const TBoardRule& TLivingBoard::Rule()
{
    if (!FRule) {
        const TChunkFormat format = static_cast<std::size_t>(FNumber) < Document.Chunks.size()
            ? Document.Chunks[FNumber].Format
            : TChunkFormat::Absent;
        FRule = FindBoardRule(FNumber, format);
    }
    return *FRule;
}

// The universe, made from the cells the view holds the first time it is needed. False, after a
// message naming the rule, when the rule cannot be run.
bool TLivingBoard::Ready()
{
    const TBoardRule& rule = Rule();
    if (!rule.Rule) {
        Application.ShowMessage(QString::fromStdString(rule.Problem));
        return false;
    }
    if (!FUniverse)
        Load();
    return true;
}

void TLivingBoard::Load()
{
    std::vector<life::Cell> cells;
    for (int row = 0; row < FView->HeldRows(); ++row)
        for (int column = 0; column < FView->HeldColumns(); ++column)
            if (FView->Cell(column, row) != 0)
                cells.push_back({column, row});
    auto universe = std::make_unique<life::Universe>();
    if (Rule().Rule)
        universe->SetRule(*Rule().Rule);
    universe->SetMemoryBudget(kUniverseBudget - std::min(kUniverseBudget, UniverseMemoryInUse.load()));
    universe->Load(cells);
    FStart = universe->Save();
    FUniverse = std::move(universe);
    CountMemory();
    FShown.Population = cells.size();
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
    if (FUniverse)
        FUniverse->Restore(FStart);
    FShown = TFrame{0, FShown.Population, nullptr};
    if (FUniverse)
        FShown.Population = FUniverse->Population();
    FView->SetLiveCells(nullptr);
    UpdateReadout();
    FView->update();
}

std::string TLivingBoard::Rle()
{
    Settle();
    if (!FUniverse)
        Load();
    std::string text = life::WriteRle(*FUniverse);
    // A rule that cannot be run here may well run elsewhere: the text keeps the chunk's own.
    if (!Rule().Rule) {
        const std::size_t at = text.find(", rule = ");
        const std::size_t end = text.find('\n');
        if (at != std::string::npos && end != std::string::npos && at < end)
            text.replace(at + 9, end - at - 9, Rule().Text);
    }
    return text;
}

void TLivingBoard::Advance(std::uint64_t generations)
{
    Settle();
    if (!FUniverse)
        Load();
    const life::Rect area{0, 0, FView->HeldColumns(), FView->HeldRows()};
    try {
        LimitMemory();
        FUniverse->Step(generations);
    } catch (...) {
        // The universe holds the last generation it reached; that is what the board shows.
        CountMemory();
        Show(MakeFrame(area));
        throw;
    }
    CountMemory();
    Show(MakeFrame(area));
}

// The universe may grow into what the other boards leave of the budget they share.
void TLivingBoard::LimitMemory()
{
    FUniverse->SetMemoryBudget(FMemoryCounted + kUniverseBudget - std::min(kUniverseBudget, UniverseMemoryInUse.load()));
}

void TLivingBoard::CountMemory()
{
    const std::size_t used = FUniverse->MemoryUsed();
    UniverseMemoryInUse += used;
    UniverseMemoryInUse -= FMemoryCounted;
    FMemoryCounted = used;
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
    const life::Rect area{0, 0, FView->HeldColumns(), FView->HeldRows()};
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
        LimitMemory();
        const auto deadline = std::chrono::steady_clock::now() + kSlice;
        for (std::uint64_t done = 0; !FCancel && (timed || done < generations); ++done) {
            FUniverse->Step(1);
            if (timed && std::chrono::steady_clock::now() >= deadline)
                break;
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    CountMemory();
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
    life::CellRows rows;
    FUniverse->ReadRect(area, rows);
    auto cells = std::make_shared<TLiveCells>();
    cells->Columns = static_cast<int>(area.Width);
    cells->Rows = static_cast<int>(area.Height);
    cells->WordsPerRow = rows.WordsPerRow;
    cells->Bits = std::move(rows.Bits);
    return {FUniverse->Generation(), FUniverse->Population(), std::move(cells)};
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
    for (TChunkRecord& record : Document.Chunks)
        if (record.Living)
            record.Living->Cancel();
    for (TChunkRecord& record : Document.Chunks)
        if (record.Living)
            record.Living->Wait();
}
