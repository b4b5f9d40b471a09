#include "app/boards/LivingBoard.h"
#include "platform/ScrollBox.h"

#include "app/boards/BoardIdentifier.h"
#include "app/window/StackMeasures.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "life/Pool.h"
#include "platform/Application.h"
#include "platform/Graphics.h"

#include <QLabel>
#include <QProgressDialog>
#include <QThreadPool>
#include <QToolTip>

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace {

// How long a step of a board that runs as fast as it goes may take before the GUI thread is
// shown the generation reached: in view, well within a frame, so that the board paints a new
// generation every frame even when the step waits a little for a free thread; out of view, where
// nothing is painted, long enough that handing out steps costs next to nothing.
constexpr auto kSliceInView = std::chrono::milliseconds(8);
constexpr auto kSliceOutOfView = std::chrono::milliseconds(50);
// An idle board that runs as fast as it goes counts on at about 30 frames a second.
constexpr int kIdleTickMilliseconds = 33;
// How many of the last frames' looks a new frame is compared with.
constexpr std::size_t kRecentLooks = 8;
// The largest step of a frame on the quadtree: a glider gun's stream is then some 2^60 cells
// long, far inside the quadtree's plane however many frames the reader watches.
constexpr std::uint64_t kLargestFrameStep = std::uint64_t{1} << 62;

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

life::Rect Union(const life::Rect& a, const life::Rect& b)
{
    if (a.Width <= 0)
        return b;
    if (b.Width <= 0)
        return a;
    const std::int64_t left = std::min<std::int64_t>(a.Left, b.Left);
    const std::int64_t top = std::min<std::int64_t>(a.Top, b.Top);
    const std::int64_t right = std::max(a.Left + a.Width, b.Left + b.Width);
    const std::int64_t bottom = std::max(a.Top + a.Height, b.Top + b.Height);
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), right - left, bottom - top};
}

// How many cells a step may move the pattern's edges out by: the pattern grows by a cell a
// generation at most, and is to stay inside the 32-bit plane that the stage and its counts see,
// and within what the camera shows zoomed out all the way.
std::int64_t RoomAround(const life::Rect& box, const TBoardCamera& camera)
{
    if (box.Width <= 0)
        return std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int32_t>::min();
    const std::int64_t most = std::numeric_limits<std::int32_t>::max();
    std::int64_t room = std::min({box.Left - least, box.Top - least, most - (box.Left + box.Width - 1),
                                  most - (box.Top + box.Height - 1)});
    if (camera.Width() > 0) {
        const std::int64_t wide = std::int64_t{camera.Width()} << TBoardCamera::kMostCellsShift;
        const std::int64_t high = std::int64_t{camera.Height()} << TBoardCamera::kMostCellsShift;
        // Half of it, which leaves the camera room to zoom out by its rungs.
        room = std::min({room, (wide / 2 - box.Width) / 2, (high / 2 - box.Height) / 2});
    }
    return room;
}

// A hash of what a stage shows: its place, its zoom and its cells.
std::uint64_t LookOf(const TStage& stage, const TBoardCamera& camera)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&hash](std::uint64_t value) {
        hash = (hash ^ value) * 0x100000001b3ULL;
        hash ^= hash >> 29;
    };
    mix(static_cast<std::uint64_t>(camera.OriginX()));
    mix(static_cast<std::uint64_t>(camera.OriginY()));
    mix(static_cast<std::uint64_t>(camera.PixelsPerCell()) << 8 | static_cast<std::uint64_t>(camera.CellsShift()));
    for (const std::uint64_t bits : stage.Cells.Bits)
        mix(bits);
    for (const std::uint8_t state : stage.States)
        mix(state);
    return hash;
}

// Qt's painter shares large fills among the threads of Qt's own pool, made as they are needed
// and kept for half a minute. Beside the pool the boards step on, which has a thread for every
// core but one, Qt keeps one such thread from the first step of a board on, so that the process
// stays within a few threads of the number of cores however much is painted. The threads made
// before are ended: the painter waits for its fills on this thread, so none is at work.
void LimitPaintingThreads()
{
    static const bool limited = [] {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->waitForDone();
        return true;
    }();
    (void)limited;
}

// The boards that live (that have what a board needs once it lives), so that stopping every board
// and cutting every board off cost what runs, not what the document holds.
std::unordered_set<TLivingBoard*>& LivingBoards()
{
    static std::unordered_set<TLivingBoard*> boards;
    return boards;
}

} // namespace

TLivingBoard::TLivingBoard(TCellDraw* view, int number, const TScrollBox* box)
    : FView(view), FNumber(number), FBox(box)
{
    // A click or Tab gives the board the keyboard focus.
    view->setFocusPolicy(Qt::StrongFocus);
    view->GiveEvents(this);
}

TLivingBoard::~TLivingBoard()
{
    FView->LeaveEvents();
    if (!FLife)
        return;
    LivingBoards().erase(this);
    Cancel();
    Wait();
    // The dialog of a Go to generation belongs to the window and follows this board.
    delete FLife->ReachDialog;
    delete FLife->FocusMark;
}

TLivingBoard::TLife& TLivingBoard::Life()
{
    if (!FLife) {
        FLife = std::make_unique<TLife>();
        LivingBoards().insert(this);
    }
    return *FLife;
}

const TBoardCamera& TLivingBoard::Camera() const
{
    static const TBoardCamera none;
    return FLife ? FLife->Shown.Camera : none;
}

TLivingBoard* TLivingBoard::Of(const TCellDraw* view)
{
    return view ? dynamic_cast<TLivingBoard*>(view->Events()) : nullptr;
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
    if (!rule.Runs()) {
        Application.ShowMessage(QString::fromStdString(rule.Problem));
        return false;
    }
    if (!Life().Run)
        Load();
    return true;
}

void TLivingBoard::StageResized()
{
    // A caller that blocks the board's signals lays out the stack itself, once for many boards.
    if (signalsBlocked())
        return;
    QWidget* window = FBox ? FBox->window() : nullptr;
    if (window && window->metaObject()->indexOfMethod("LayOutKeepingPlace()") >= 0)
        QMetaObject::invokeMethod(window, "LayOutKeepingPlace", Qt::DirectConnection);
}

// The part of the plane the board shows: the cells its view holds.
life::Rect TLivingBoard::Area() const
{
    return {0, 0, FView->HeldColumns(), FView->HeldRows()};
}

// The run starts from the pattern's cells on the board, of every state: all of them, also those
// of a board too large for its view to hold, so that it runs as the pattern does.
void TLivingBoard::Load()
{
    TLife& life = Life();
    const TPattern& pattern = Document.Chunk(FNumber).Pattern;
    const bool shown = FView->HeldColumns() > 0 && FView->HeldRows() > 0;
    const int columns = shown ? FView->BoardWidth() : 0;
    const int rows = shown ? FView->BoardHeight() : 0;
    const std::vector<life::Cell> held = pattern.CellsWithin(columns, rows);
    std::vector<life::StateCell> states;
    for (const life::StateCell& cell : pattern.States)
        if (cell.X < columns && cell.Y < rows)
            states.push_back(cell);
    life.Run = std::make_unique<TBoardRun>(held, states, Rule());
    life.Run->ForceEngine(life.Engine);
    // The palette is the view's, read here on the GUI thread for the steps to draw with.
    life.DrawsStates = life.Run->StateCount() > 2 && FView->Palette()->ColorsStates();
    for (std::size_t state = 0; life.DrawsStates && state < life.StatePixels.size(); ++state)
        life.StatePixels[state] = PixelOf(FView->Palette()->StateColor(static_cast<std::int32_t>(state)));
    life.Shown.Population = held.size() + states.size();
}

void TLivingBoard::ForceEngine(std::optional<life::Engine> engine)
{
    TLife& life = Life();
    Settle();
    life.Engine = engine;
    if (life.Run)
        life.Run->ForceEngine(engine);
}

// The stage's cells: as wide as the scroll box within its margins and half its height, never
// smaller than the board; the readout's strip comes below them.
QSize TLivingBoard::StageSize() const
{
    const QSize board(FView->HeldColumns() * FView->CellSize(), FView->HeldRows() * FView->CellSize());
    QSize room = board;
    if (FBox) {
        const QWidget& port = *FBox->viewport();
        room = QSize(port.width() - 2 * kLeastBoardLeft, port.height() / 2);
    }
    return board.expandedTo(room);
}

// Grows the view to its stage, showing the board's own cells where they were, across the middle
// of the stage at the board's cell size. False for a chunk without a board, which has nothing to
// show.
bool TLivingBoard::ShowStage()
{
    TLife& life = Life();
    if (life.Camera.Width() > 0)
        return true;
    if (!Document.Chunk(FNumber).HasBoard() || FView->HeldColumns() == 0 || FView->HeldRows() == 0)
        return false;
    if (!life.Run)
        Load();
    const QSize size = StageSize();
    const int board = FView->HeldColumns() * FView->CellSize();
    life.Camera = TBoardCamera(size.width(), size.height(), FView->CellSize(), -(size.width() - board) / 2, 0);
    ++life.CameraChange;
    Show(MakeFrame(life.Camera, false));
    return true;
}

void TLivingBoard::Run()
{
    TLife& life = Life();
    if (life.Running || !Ready())
        return;
    ShowStage();
    life.Running = true;
    life.FrameStep = 0;
    life.Due = 0;
    StartTicks();
    Pump();
}

// At a set speed, a timer makes one step due per tick; as fast as it goes needs none, unless the
// board is idle and counts.
void TLivingBoard::StartTicks()
{
    TLife& life = Life();
    StopTicks();
    if (life.Running && life.Speed > 0)
        life.TimerId = startTimer(1000 / life.Speed, Qt::PreciseTimer);
    else if (life.Running && Idle())
        life.TimerId = startTimer(kIdleTickMilliseconds);
}

void TLivingBoard::StopTicks()
{
    TLife& life = Life();
    if (life.TimerId != 0)
        killTimer(life.TimerId);
    life.TimerId = 0;
}

// A board slower than its speed catches up by a tenth of a second at most, so that it still shows
// a new generation every few ticks instead of ever longer runs of them.
void TLivingBoard::timerEvent(QTimerEvent*)
{
    TLife& life = Life();
    if (Idle()) {
        CountIdle(life.StepSize);
        return;
    }
    life.Due = std::min<std::uint64_t>(life.Due + life.StepSize, life.StepSize * static_cast<std::uint64_t>(std::max(1, life.Speed / 10)));
    Pump();
}

void TLivingBoard::Pause()
{
    if (!Running())
        return;
    TLife& life = *FLife;
    life.Running = false;
    StopTicks();
    life.Due = 0;
    LeaveIdle();
    life.RecentLooks.clear();
}

void TLivingBoard::ToggleRun()
{
    if (Running())
        Pause();
    else
        Run();
}

void TLivingBoard::Step(std::uint64_t generations)
{
    if (!Ready())
        return;
    Pause();
    ShowStage();
    Life().Due += generations;
    Pump();
}

void TLivingBoard::SetSpeed(int stepsPerSecond)
{
    TLife& life = Life();
    life.Speed = stepsPerSecond;
    LeaveIdle();
    UpdateReadout();
    if (!life.Running)
        return;
    StartTicks();
    Pump();
}

void TLivingBoard::Faster()
{
    TLife& life = Life();
    const auto at = std::find(std::begin(kSpeeds), std::end(kSpeeds), life.Speed);
    if (life.Speed != 0 && at + 1 < std::end(kSpeeds) && *(at + 1) != 0) {
        SetSpeed(*(at + 1));
        return;
    }
    life.StepSize = std::min(life.StepSize * 2, kLargestStep);
    SetSpeed(life.Speed);
}

void TLivingBoard::Slower()
{
    TLife& life = Life();
    if (life.StepSize > 1) {
        life.StepSize /= 2;
        SetSpeed(life.Speed);
        return;
    }
    const auto at = std::find(std::begin(kSpeeds), std::end(kSpeeds), life.Speed);
    if (life.Speed == 0)
        SetSpeed(*(std::end(kSpeeds) - 2));
    else if (at != std::begin(kSpeeds) && at != std::end(kSpeeds))
        SetSpeed(*(at - 1));
}

void TLivingBoard::NormalSpeed()
{
    Life().StepSize = 1;
    SetSpeed(kDefaultSpeed);
}

void TLivingBoard::Reset()
{
    TLife& life = Life();
    Cancel();
    Settle();
    if (life.Run)
        life.Run->Reset();
    const bool staged = life.Camera.Width() > 0;
    life.Camera = TBoardCamera();
    ++life.CameraChange;
    life.Shown = TFrame{};
    if (life.Run)
        life.Shown.Population = life.Run->Population();
    FView->SetStage(nullptr);
    UpdateReadout();
    FView->update();
    if (staged)
        StageResized();
}

std::optional<std::string> TLivingBoard::Macrocell()
{
    TLife& life = Life();
    Settle();
    LeaveIdle();
    if (!life.Run)
        Load();
    return life.Run->Macrocell();
}

std::string TLivingBoard::Rle()
{
    TLife& life = Life();
    Settle();
    LeaveIdle();
    if (!life.Run)
        Load();
    return life.Run->Rle();
}

void TLivingBoard::Advance(std::uint64_t generations, bool show)
{
    TLife& life = Life();
    Settle();
    LeaveIdle();
    if (!life.Run)
        Load();
    if (generations == 0 && AtStart())
        return;
    ShowStage();
    try {
        life.Run->Step(generations);
    } catch (...) {
        // The run holds the last generation it reached; that is what the board shows.
        Show(MakeFrame(life.Camera, life.Camera.Autofit()));
        throw;
    }
    if (show)
        Show(MakeFrame(life.Camera, life.Camera.Autofit()));
}

// Hands what is due to the pool when no step is under way: a slice of time when the board runs
// as fast as it goes, else the generations asked for. An idle board hands out nothing.
void TLivingBoard::Pump()
{
    TLife& life = Life();
    if (life.Stepping || Idle())
        return;
    if (life.Running && life.Speed == 0) {
        Submit(0, true);
    } else if (life.Due > 0) {
        Submit(life.Due, false);
        life.Due = 0;
    }
}

void TLivingBoard::Submit(std::uint64_t generations, bool timed)
{
    TLife& life = Life();
    life.Stepping = true;
    const std::uint64_t id = ++life.StepId;
    {
        const std::lock_guard lock(life.Mutex);
        life.InFlight = true;
    }
    life.Cancel = false;
    life.StepFrom = life.Shown.Generation;
    life.TimedStep = timed;
    life.Since.restart();
    // A board in view is stepped before those out of view; one that comes into view while its
    // step waits is marked when it is painted.
    life.InView = InSight(*FView);
    LimitPaintingThreads();
    life::Pool::Shared().Post(
        [this, id, generations, timed, running = life.Running, stride = life.StepSize, camera = life.Camera, change = life.CameraChange] {
            Work(id, generations, timed, running, stride, camera, change);
        },
        &life.InView);
}

// On a thread of the pool. Touches the run and the published frame only; the GUI thread hears of
// the outcome through a queued call, posted before the step counts as done, so that the board
// cannot go before the call is posted (and Qt drops calls to a board that has gone). A pattern
// found to repeat is stepped through the rest of the generations asked for by leaping whole
// periods, and while running it is stepped through two periods more: one to frame all of its
// phases at once, one to read the stage of each.
void TLivingBoard::Work(std::uint64_t id, std::uint64_t generations, bool timed, bool running, std::uint64_t stride,
                        TBoardCamera camera, std::uint64_t cameraChange)
{
    TLife& life = *FLife;
    std::string failure;
    std::uint64_t frameStep = 0;
    try {
        if (timed) {
            StepFrame(stride, life.InView ? kSliceInView : kSliceOutOfView, camera, frameStep);
        } else if (life.Reaching) {
            life.Run->StepInPieces(generations, life.Cancel, life.Reached);
        } else {
            const std::uint64_t done =
                life.Run->StepUntil(generations, std::chrono::steady_clock::time_point::max(), life.Cancel, stride);
            if (life.Run->Period() > 0 && done < generations && !life.Cancel)
                life.Run->Leap(generations - done, life.Run->Period());
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    TFrame frame = MakeFrame(camera, camera.Autofit());
    frame.FrameStep = frameStep;
    if (failure.empty() && running && life.Run->Period() > 0 && !life.Cancel) {
        try {
            CollectPhases(frame, stride);
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    frame.CameraChange = cameraChange;

    const std::lock_guard lock(life.Mutex);
    life.Published = std::move(frame);
    life.Failure = std::move(failure);
    QMetaObject::invokeMethod(this, [this, id] { Finished(id, true); }, Qt::QueuedConnection);
    life.InFlight = false;
    life.Done.notify_all();
}

// One frame as fast as it goes, on a thread of the pool. On the quadtree it is one step of the
// frame's power of two, doubled for the next frame while frames stay within `slice` and halved
// while they take more than twice that; out of view, where nothing is painted, such steps go on
// until the slice is up. Elsewhere, and while the run watches for a repeat (which it finds a
// generation at a time), it steps `stride` at a time until the slice is up, and the largest
// power of two it reached is the quadtree's first frame. The engine is the one chosen for a run
// as long as the run so far, which the doubling frames soon go through. Gives the generations
// stepped; `frameStep` is the quadtree's last step, or 0.
std::uint64_t TLivingBoard::StepFrame(std::uint64_t stride, std::chrono::milliseconds slice, const TBoardCamera& camera,
                                      std::uint64_t& frameStep)
{
    TLife& life = *FLife;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + slice;
    frameStep = 0;
    std::uint64_t done = 0;
    do {
        std::uint64_t step = std::max(life.FrameStep.load(), stride);
        const std::int64_t room = RoomAround(life.Run->BoundingBox(), camera);
        while (step > stride && std::cmp_greater(step, room))
            step /= 2;
        const std::uint64_t horizon = std::max(step, life.Run->Generation());
        if (life.Run->Watching() || life.FrameStep == 0 || std::cmp_greater(step, room)
            || life.Run->EngineFor(horizon) != life::Engine::Quadtree) {
            if (done > 0)
                return done;
            const std::uint64_t stepped =
                life.Run->StepUntil(std::numeric_limits<std::uint64_t>::max(), deadline, life.Cancel, stride);
            life.FrameStep = stepped == 0 ? 0 : std::bit_floor(stepped);
            return stepped;
        }
        const Clock::time_point start = Clock::now();
        life.Run->Step(step, horizon);
        const Clock::duration took = Clock::now() - start;
        frameStep = step;
        done += step;
        if (took <= slice && step < kLargestFrameStep)
            life.FrameStep = step * 2;
        else if (took > 2 * slice && step / 2 >= stride)
            life.FrameStep = step / 2;
    } while (!life.InView && !life.Cancel && Clock::now() < deadline);
    return done;
}

// What the stage shows of the run's current generation through `camera`, which first follows the
// pattern when asked to; a board with no stage shows only its figures.
TLivingBoard::TFrame TLivingBoard::MakeFrame(TBoardCamera camera, bool follow) const
{
    const TLife& life = *FLife;
    TFrame frame;
    frame.Generation = life.Run->Generation();
    frame.Population = life.Run->Population();
    frame.Box = life.Run->BoundingBox();
    if (camera.Width() > 0) {
        if (follow)
            camera.Follow(frame.Box);
        auto stage = std::make_shared<TStage>();
        stage->Width = camera.Width();
        stage->Height = camera.Height();
        stage->PixelsPerCell = camera.PixelsPerCell();
        stage->OriginX = camera.OriginX();
        stage->OriginY = camera.OriginY();
        life.Run->ReadView(camera, stage->Cells);
        if (life.DrawsStates && stage->PixelsPerCell >= 2) {
            life::StateRows states;
            life.Run->ReadStates(camera.Cells(), states);
            stage->States = std::move(states.States);
            stage->StatePixels = life.StatePixels;
        }
        frame.Look = LookOf(*stage, camera);
        frame.Stage = std::move(stage);
    }
    frame.Camera = camera;
    frame.CameraChange = life.CameraChange;
    return frame;
}

// The run repeats every Period() generations from its current one: the camera is set to keep
// every phase in sight, and the stage of each step of one period is kept. The run then counts
// its generation back to the one the frame shows, which its cells are again.
void TLivingBoard::CollectPhases(TFrame& frame, std::uint64_t stride)
{
    TLife& life = *FLife;
    const std::uint64_t period = life.Run->Period();
    life.Run->Watch(false);
    if (period % stride != 0 || period / stride > TBoardRun::kWatchedSteps || frame.Camera.Width() == 0)
        return;
    const std::uint64_t steps = period / stride;
    life::Rect box;
    for (std::uint64_t i = 0; i < steps; ++i) {
        box = Union(box, life.Run->BoundingBox());
        life.Run->Step(stride);
    }
    TBoardCamera camera = frame.Camera;
    if (camera.Autofit())
        camera.Follow(box);
    std::vector<std::shared_ptr<const TStage>> phases;
    TFrame first;
    for (std::uint64_t i = 0; i < steps; ++i) {
        TFrame phase = MakeFrame(camera, false);
        if (i == 0)
            first = phase;
        phases.push_back(phase.Stage);
        life.Run->Step(stride);
    }
    life.Run->CountBack(2 * period);
    frame = std::move(first);
    frame.Period = period;
    frame.Phases = std::move(phases);
}

// On the GUI thread: shows the outcome of step `id` once, and hands out what is due next. A
// camera moved while the step ran has the stage read again through it.
void TLivingBoard::Finished(std::uint64_t id, bool proceed)
{
    TLife& life = Life();
    if (!life.Stepping || id != life.StepId)
        return;
    life.Stepping = false;
    if (life.Reaching) {
        life.Reaching = false;
        // Later: the dialog may be handing out the events that brought this call.
        if (life.ReachDialog) {
            life.ReachDialog->hide();
            life.ReachDialog->deleteLater();
        }
    }
    TFrame frame;
    std::string failure;
    {
        const std::lock_guard lock(life.Mutex);
        frame = std::move(life.Published);
        failure = std::move(life.Failure);
    }
    if (life.TimedStep && life.Since.elapsed() > 0)
        life.Rate = static_cast<double>(frame.Generation - life.StepFrom) * 1000.0 / static_cast<double>(life.Since.elapsed());
    if (frame.CameraChange != life.CameraChange)
        frame = MakeFrame(life.Camera, life.Camera.Autofit());
    if (frame.Period > 0 && life.Running) {
        EnterIdle(std::move(frame));
    } else {
        Show(std::move(frame));
        if (life.Running)
            Watch(life.Shown);
    }
    if (!failure.empty()) {
        Pause();
        life.Due = 0;
        Application.ShowMessage(QString::fromStdString(failure));
        return;
    }
    if (proceed)
        Pump();
}

// A running board whose stage shows a picture it showed a few frames ago sets its run watching
// for the generation that repeats; a new picture ends the watch.
void TLivingBoard::Watch(const TFrame& frame)
{
    TLife& life = Life();
    if (!frame.Stage)
        return;
    const bool seen = std::find(life.RecentLooks.begin(), life.RecentLooks.end(), frame.Look) != life.RecentLooks.end();
    if (seen != life.Run->Watching())
        life.Run->Watch(seen);
    life.RecentLooks.push_back(frame.Look);
    if (life.RecentLooks.size() > kRecentLooks)
        life.RecentLooks.erase(life.RecentLooks.begin());
}

void TLivingBoard::Show(TFrame frame)
{
    TLife& life = Life();
    const bool grew = !Staged() && frame.Stage;
    life.Shown = std::move(frame);
    life.Camera = life.Shown.Camera;
    if (life.Shown.Stage)
        FView->SetStage(life.Shown.Stage, QSize(life.Shown.Stage->Width, life.Shown.Stage->Height + kReadoutHeight));
    UpdateReadout();
    // A board out of sight is not painted; it shows its latest generation when it comes back.
    if (InSight(*FView))
        FView->update();
    if (grew)
        StageResized();
}

void TLivingBoard::EnterIdle(TFrame frame)
{
    TLife& life = Life();
    life.Idle = TIdle{frame.Generation, frame.Period, frame.Phases, 0};
    life.RecentLooks.clear();
    Show(std::move(frame));
    life.Since.restart();
    StartTicks();
}

// Counts an idle board on by `generations` at a set speed, or by what its rate makes of the time
// gone as fast as it goes, in whole steps, and shows the phase that generation is in.
void TLivingBoard::CountIdle(std::uint64_t generations)
{
    TLife& life = Life();
    if (life.Speed == 0) {
        // Within 2^62 generations a tick, which the count's conversion holds.
        life.Idle.Counted = std::min(life.Idle.Counted + life.Rate * static_cast<double>(life.Since.restart()) / 1000.0, 0x1p62);
        const auto steps = static_cast<std::uint64_t>(life.Idle.Counted / static_cast<double>(life.StepSize));
        generations = steps * life.StepSize;
        life.Idle.Counted -= static_cast<double>(generations);
    }
    if (generations == 0)
        return;
    life.Shown.Generation += generations;
    const std::uint64_t perPhase = life.Idle.Period / life.Idle.Phases.size();
    const auto phase = static_cast<std::size_t>(((life.Shown.Generation - life.Idle.Base) % life.Idle.Period) / perPhase);
    const std::shared_ptr<const TStage>& stage = life.Idle.Phases[phase];
    if (stage != life.Shown.Stage) {
        life.Shown.Stage = stage;
        FView->SetStage(stage, FView->size());
        if (InSight(*FView))
            FView->update();
    }
    UpdateReadout();
}

// Brings the run to the generation an idle board shows, leaping whole periods, and lets it step
// again.
void TLivingBoard::LeaveIdle()
{
    TLife& life = Life();
    if (!Idle())
        return;
    life.Run->Leap(life::Saturated64(life.Shown.Generation - life.Run->WideGeneration()), life.Idle.Period);
    life.Idle = TIdle{};
    StartTicks();
}

// The reader moved the camera: the stage is read again through it now, or once the step under way
// is done.
void TLivingBoard::CameraChanged()
{
    TLife& life = Life();
    ++life.CameraChange;
    life.RecentLooks.clear();
    const bool wasIdle = Idle();
    LeaveIdle();
    if (life.Stepping)
        return;
    Show(MakeFrame(life.Camera, life.Camera.Autofit()));
    if (wasIdle)
        Pump();
}

void TLivingBoard::Fit()
{
    TLife& life = Life();
    if (!ShowStage())
        return;
    life.Camera.Fit(life.Shown.Box);
    CameraChanged();
}

void TLivingBoard::ToggleAutofit()
{
    TLife& life = Life();
    if (!ShowStage())
        return;
    life.Camera.SetAutofit(!life.Camera.Autofit());
    CameraChanged();
}

void TLivingBoard::ZoomBy(int steps)
{
    TLife& life = Life();
    if (ShowStage())
        ZoomAbout(steps, QPoint(life.Camera.Width() / 2, life.Camera.Height() / 2));
}

void TLivingBoard::ZoomAbout(int steps, QPoint stagePixel)
{
    TLife& life = Life();
    if (!ShowStage())
        return;
    life.Camera.SetAutofit(false);
    life.Camera.ZoomAbout(steps, stagePixel.x(), stagePixel.y());
    CameraChanged();
}

void TLivingBoard::OneCellAPixel()
{
    TLife& life = Life();
    if (!ShowStage())
        return;
    life.Camera.SetAutofit(false);
    life.Camera.ZoomTo(1);
    CameraChanged();
}

void TLivingBoard::PanBy(int columns, int rows)
{
    TLife& life = Life();
    if (ShowStage())
        PanPixels(columns * std::max(1, life.Camera.Width() / 10), rows * std::max(1, life.Camera.Height() / 10));
}

void TLivingBoard::PanPixels(int dx, int dy)
{
    TLife& life = Life();
    if (!ShowStage())
        return;
    life.Camera.SetAutofit(false);
    life.Camera.Pan(dx, dy);
    CameraChanged();
}

life::CellRows TLivingBoard::CellsInBoard()
{
    TLife& life = Life();
    Settle();
    LeaveIdle();
    if (!life.Run)
        Load();
    life::CellRows cells = life.Run->Cells(Area());
    Pump();
    return cells;
}

std::uint64_t TLivingBoard::CountCells(const life::Rect& area)
{
    TLife& life = Life();
    Settle();
    LeaveIdle();
    if (!life.Run)
        Load();
    const std::uint64_t count = life.Run->CountCells(area);
    Pump();
    return count;
}

void TLivingBoard::ForEachCell(const life::Rect& area, const std::function<void(std::int32_t, std::int32_t)>& visit)
{
    TLife& life = Life();
    Settle();
    LeaveIdle();
    if (!life.Run)
        Load();
    life.Run->ForEachCell(area, visit);
    Pump();
}

void TLivingBoard::Cancel()
{
    if (!FLife)
        return;
    Pause();
    FLife->Cancel = true;
}

void TLivingBoard::Wait()
{
    if (!FLife)
        return;
    std::unique_lock lock(FLife->Mutex);
    FLife->Done.wait(lock, [this] { return !FLife->InFlight; });
}

void TLivingBoard::Settle()
{
    if (!FLife || !FLife->Stepping)
        return;
    TLife& life = *FLife;
    // A command given while a Go to generation runs stops it at the generation it has reached.
    if (life.Reaching)
        life.Cancel = true;
    Wait();
    Finished(life.StepId, false);
}

QString TLivingBoard::Readout()
{
    TLife& life = Life();
    const QString speed = life.Speed == 0 ? QStringLiteral("as fast as it goes") : QStringLiteral("%1/s").arg(life.Speed);
    // A frame on the quadtree steps a power of two, which its exponent names.
    const bool quadFrames = life.Running && life.Speed == 0 && life.Shown.FrameStep > 0 && !Idle();
    const QString step = quadFrames ? QStringLiteral("2^%1").arg(std::countr_zero(life.Shown.FrameStep))
                                    : QString::number(life.StepSize);
    QString text = QStringLiteral("Generation %1, population %2, speed %3, step %4")
                       .arg(QString::fromStdString(life::DecimalText(life.Shown.Generation)))
                       .arg(QString::fromStdString(life::DecimalText(life.Shown.Population)))
                       .arg(speed)
                       .arg(step);
    if (Idle())
        text += QStringLiteral(", repeats every %1").arg(life.Idle.Period);
    return text;
}

QRect TLivingBoard::ReadoutPlace() const
{
    if (!Staged())
        return {};
    return {0, FLife->Shown.Stage->Height, FLife->Shown.Stage->Width, kReadoutHeight};
}

// The readout stands in the strip under the stage, clear of every cell; the menu and the tooltip,
// while they show, follow the same figures.
void TLivingBoard::UpdateReadout()
{
    TLife& life = Life();
    if (life.MenuReadout && !AtStart())
        life.MenuReadout->setText(Readout());
    if (!life.TipText.isEmpty() && QToolTip::isVisible() && QToolTip::text() == life.TipText) {
        life.TipText = ToolTip();
        QToolTip::showText(life.TipAt, life.TipText, FView);
    }
    if (!life.Shown.Stage) {
        if (life.Readout)
            life.Readout->hide();
        return;
    }
    if (!life.Readout) {
        life.Readout = new QLabel(FView);
        QPalette colours = life.Readout->palette();
        colours.setColor(QPalette::WindowText, QColor::fromRgb(PixelOf(clNavy)));
        life.Readout->setPalette(colours);
        life.Readout->setIndent(2);
        life.Readout->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    life.Readout->setText(Readout());
    life.Readout->setGeometry(ReadoutPlace());
    life.Readout->show();
}

// A board cut off keeps its run and its stage, which know nothing of the document, until it goes.
// The queued call that hands a step's outcome to the board finds no step under way, and the
// answer of an identification no board waiting for it.
void TLivingBoard::CutOff()
{
    if (!FLife)
        return;
    TLife& life = *FLife;
    Cancel();
    Wait();
    life.Stepping = false;
    life.Reaching = false;
    delete life.ReachDialog;
    delete life.FocusMark;
    life.IdentityAsked = false;
    if (const TBoardIdentifier* identifier = TBoardIdentifier::OfWindow())
        disconnect(identifier, nullptr, this, nullptr);
}

void StopEveryBoard()
{
    for (TLivingBoard* board : LivingBoards())
        board->Cancel();
    for (TLivingBoard* board : LivingBoards())
        board->Wait();
}

void CutEveryBoardOff()
{
    StopEveryBoard();
    for (TLivingBoard* board : LivingBoards())
        board->CutOff();
}
