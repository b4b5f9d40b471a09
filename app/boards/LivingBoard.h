#pragma once
// TLivingBoard: what makes a chunk's board a live one in the window. It drives the chunk's
// board run (BoardRun.h) at the board's speed, shows what the run reaches on the board's stage,
// and takes the board's own mouse and keyboard commands (BoardCommands.h).
//
// The view shows its own picture, exactly as Open drew it, until the board is first run, stepped
// or looked around in. It then grows to a stage: a window onto the unbounded plane as wide as the
// scroll box within its margins and about half the view high (never smaller than the board), with
// a strip under it for the readout, and the window lays its stack out again around it. The stage
// starts on the board's own cells at the board's cell size; its camera (BoardCamera.h) then keeps
// the pattern in sight, or goes where the reader zooms and pans it. Reset gives the view its own
// size and picture back.
//
// Stepping runs on a thread of the process's pool (life/Pool.h), never on the GUI thread; the
// steps of boards in view go first, and a board out of view runs as fast as it goes in longer
// slices, since nothing of it is painted. A step reads what the stage shows (a small bit map)
// and the GUI thread hands it to the view. Nothing of the view is touched by another thread, and
// the camera a step follows the pattern with is a copy: a reader who moves the camera meanwhile
// has the stage read again once the step is done. The view owns the board and sees its events
// through it (TCellDrawEvents); the board stops its stepping before anything of it goes: no step
// outlives it.
//
// A running board whose pattern repeats, and whose stage therefore shows the same few pictures
// over and over, stops stepping: it keeps the pictures of one period and shows them in turn, and
// counts the generations on without computing them until it is paused, stepped or looked around in.
//
// As fast as it goes, a board on the quadtree goes ahead by a power of two a frame, doubled while
// frames stay within their time; on the tiles it steps until the frame's time is up. Go to
// generation reaches any generation exactly, in pieces that a progress dialog can cancel.

#include "components/BoardPicture.h"
#include "components/CellDraw.h"
#include "document/BoardCamera.h"
#include "document/BoardRun.h"
#include "document/PatternNotes.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QProgressDialog;
class TScrollBox;

class TLivingBoard : public QObject, public TCellDrawEvents {
    Q_OBJECT

public:
    // The speeds a board runs at, in steps a second; 0 is as fast as it goes.
    static constexpr int kSpeeds[] = {1, 2, 5, 10, 30, 60, 0};
    static constexpr int kDefaultSpeed = 10;
    // The generations of one step run from 1 to 2^20, doubling.
    static constexpr std::uint64_t kLargestStep = std::uint64_t{1} << 20;
    // The strip under the stage that holds the readout.
    static constexpr int kReadoutHeight = 16;

    // Makes `view`, the board of chunk `number`, a live one: the view owns the board from here on.
    // `box` is the scroll box whose view a stage is measured against; without one a stage is the
    // board's own size.
    TLivingBoard(TCellDraw* view, int number, const TScrollBox* box = nullptr);
    ~TLivingBoard() override;

    // The board of a view, or null.
    static TLivingBoard* Of(const TCellDraw* view);
    // The number of the board's chunk.
    int Number() const { return FNumber; }

    // The commands. Run, Step and Copy as RLE meet a rule that cannot be run with a message that
    // names it (through the application's message box), and run nothing.
    void Run();
    void Pause();
    void ToggleRun();
    void Step(std::uint64_t generations);
    void Reset();
    void SetSpeed(int stepsPerSecond);
    // + and -: the next speed, and past the fastest set speed a step of twice the generations;
    // back again the same way. NormalSpeed: the default speed and a step of one generation.
    void Faster();
    void Slower();
    void NormalSpeed();
    void CopyAsRle();
    // The current generation as a macrocell file on the clipboard; a message for a rule of more
    // states, which a macrocell of two states cannot hold.
    void CopyAsMacrocell();
    // Asks for a generation and goes to it (GoToGeneration.cpp).
    void AskGoTo();
    // Goes to generation `target` exactly: ahead from the current one, or from generation 0 when
    // it lies behind. The step runs off the GUI thread; after half a second a progress dialog
    // shows, whose Cancel keeps the last generation reached.
    void GoTo(std::uint64_t target);
    // Whether a Go to generation is under way.
    bool Reaching() const { return FLife && FLife->Reaching; }
    // Shows what the pattern is, in full: at once when it is known, else once it has been found.
    void Identify();

    // The camera's commands; each one shows the stage first. Zooming and panning by hand turn
    // autofit off; Fit fits the pattern once and leaves autofit as it is.
    void Fit();
    void ToggleAutofit();
    void ZoomBy(int steps);
    void ZoomAbout(int steps, QPoint stagePixel);
    void OneCellAPixel();
    // Moves the view by a tenth of the stage's side in each direction given (-1, 0 or 1).
    void PanBy(int columns, int rows);
    void PanPixels(int dx, int dy);

    // Asks for a file and saves the board into it (SaveBoard.cpp).
    void SaveAs();
    // Saves the board as shown: a name ending in .png (in any case) as a PNG picture of it, any
    // other as RLE with the pattern's notes. Throws EInOutError when the file cannot be written.
    void Save(const std::string& fileName);
    // Opens the board's menu over the board, as the Menu key does.
    void OpenMenu();

    // The current generation of the whole universe as RLE; the start pattern before any step.
    std::string Rle();
    // The same, headed by the pattern's notes ("#N" name, "#C" comments) from the chunk's prose.
    std::string RleWithNotes();
    // The current generation as a macrocell file; nothing for a rule of more states.
    std::optional<std::string> Macrocell();
    // The pattern's notes, as the chunk's prose gives them.
    TPatternNotes Notes();
    // The board's picture as the view shows it.
    QImage Picture() const;
    // Advances by `generations` on the calling thread and shows the outcome at once, for tools
    // that run boards without an event loop. Throws the universe's errors (the board then shows
    // the generation reached); the rule is not checked. A chunk without a board, or a board
    // advanced by nothing at its start, keeps its own picture.
    // Without `show` the board only steps: a tool that advances in slices shows the last one.
    void Advance(std::uint64_t generations, bool show = true);

    bool Running() const { return FLife && FLife->Running; }
    int Speed() const { return FLife ? FLife->Speed : kDefaultSpeed; }
    std::uint64_t StepSize() const { return FLife ? FLife->StepSize : 1; }
    // Whether the board shows its start state: the picture that Open drew, at its own size.
    bool AtStart() const { return !FLife || (!FLife->Shown.Stage && FLife->Shown.Generation == 0); }
    // Whether the view shows the board's stage.
    bool Staged() const { return FLife && FLife->Shown.Stage != nullptr; }
    // Whether the board repeats and counts its generations without stepping them.
    bool Idle() const { return FLife && FLife->Idle.Period > 0; }
    // The shown generation, and the live cells of the whole universe in it: exact, and in 64
    // bits up to UINT64_MAX.
    life::UInt128 WideGeneration() const { return FLife ? FLife->Shown.Generation : 0; }
    std::uint64_t Generation() const { return life::Saturated64(WideGeneration()); }
    std::uint64_t Population() const { return FLife ? life::Saturated64(FLife->Shown.Population) : 0; }
    // What the stage shows and how: valid while the board is not at its start.
    const TBoardCamera& Camera() const;
    // The live cells inside the board's own rectangle in the shown generation, and the count and
    // the cells (row by row, each row from the left) inside `area`. Each waits for the step under
    // way and shows it first; a running board then goes on.
    life::CellRows CellsInBoard();
    std::uint64_t CountCells(const life::Rect& area);
    void ForEachCell(const life::Rect& area, const std::function<void(std::int32_t, std::int32_t)>& visit);
    // The chunk's rule, as the document's record gives it.
    const TBoardRule& Rule();
    // Keeps the board's two-state steps on one engine (TBoardRun::ForceEngine), from its first
    // step on; nothing leaves them to the automatic choice.
    void ForceEngine(std::optional<life::Engine> engine);
    // The board's run, for tools that read its exact figures and its engine after Advance; null
    // before the board was first run, stepped or copied.
    const TBoardRun* BoardRun() const { return FLife ? FLife->Run.get() : nullptr; }

    // Ends the stepping under way and waits for it: first Cancel on every board, then Wait on
    // each, so that many boards stop together. The board is paused.
    void Cancel();
    void Wait();
    // Cuts the board off from the document, which is to go before the board does: the stepping
    // ends, and nothing queued for the board (a step's outcome, a tick, an identity, a Go to
    // generation's progress) reaches the document from here on. The board is never run again.
    void CutOff();
    // Waits for the step under way, if any, and shows its outcome (for tests and benchmarks); a
    // Go to generation under way stops first at the generation it has reached.
    void Settle();

    // The live figures: generation, population, speed and step; the tooltip's text, and where
    // the stage's readout stands in the view.
    QString Readout();
    // The board's tooltip: what the pattern is when known, its name, its figures once it has run,
    // and a hint.
    QString ToolTip();
    QRect ReadoutPlace() const;

    // The view's events, before the view sees them: the board's keys, mouse, menu and tooltip.
    bool ViewEvent(QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct TFrame {
        life::UInt128 Generation = 0;
        life::UInt128 Population = 0;
        // The generations a frame as fast as it goes stepped at once on the quadtree; 0 else.
        std::uint64_t FrameStep = 0;
        TBoardCamera Camera;
        std::shared_ptr<const TStage> Stage;
        // The pattern's bounding box.
        life::Rect Box;
        // A hash of what the stage shows, to tell a picture seen before from a new one.
        std::uint64_t Look = 0;
        // The camera's change count the step started from.
        std::uint64_t CameraChange = 0;
        // Found to repeat while running: every Period generations, the stage showing Phases in turn.
        std::uint64_t Period = 0;
        std::vector<std::shared_ptr<const TStage>> Phases;
    };
    struct TIdle {
        life::UInt128 Base = 0;     // a generation that shows Phases[0]
        std::uint64_t Period = 0;
        std::vector<std::shared_ptr<const TStage>> Phases;
        double Counted = 0;         // generations counted as fast as it goes and not yet shown
    };

    bool Ready();
    void Load();
    // The view grew to its stage or went back to its own size: the window lays its stack out
    // again. Called on the window directly, so that no board holds a connection of its own;
    // blocking the board's signals (QSignalBlocker) holds it back as it would a signal.
    void StageResized();
    life::Rect Area() const;
    QSize StageSize() const;
    bool ShowStage();
    void Pump();
    void StartTicks();
    void StopTicks();
    void Submit(std::uint64_t generations, bool timed);
    void Work(std::uint64_t id, std::uint64_t generations, bool timed, bool running, std::uint64_t stride,
              TBoardCamera camera, std::uint64_t cameraChange);
    std::uint64_t StepFrame(std::uint64_t stride, std::chrono::milliseconds slice, const TBoardCamera& camera,
                            std::uint64_t& frameStep);
    void ShowReachProgress(std::uint64_t generations, std::uint64_t target);
    TFrame MakeFrame(TBoardCamera camera, bool follow) const;
    void CollectPhases(TFrame& frame, std::uint64_t stride);
    void ShowIdentity();
    void Finished(std::uint64_t id, bool proceed);
    void Show(TFrame frame);
    void Watch(const TFrame& frame);
    void EnterIdle(TFrame frame);
    void CountIdle(std::uint64_t generations);
    void LeaveIdle();
    void CameraChanged();
    void UpdateReadout();
    void ShowMenu(const QPoint& globalPosition);
    void AddSpeeds(QMenu& menu);
    static bool OwnsKey(int key, Qt::KeyboardModifiers modifiers);
    void ShowFocusMark(bool shown);
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    bool HandleMouse(QEvent* event);

    TCellDraw* FView;
    int FNumber;
    const TScrollBox* FBox;
    // What a board needs once it lives: its run, its stepping and its stage. A board that was
    // never run, stepped, looked around in or asked about has none, so that a document of many
    // boards costs little more than their views; Life() makes it the first time it is needed.
    struct TLife {
        // Made from the record's cells the first time the board is run, stepped or copied.
        std::unique_ptr<TBoardRun> Run;
        std::optional<life::Engine> Engine;
        // Whether the stage draws the states of a rule of more states, in the view's palette.
        bool DrawsStates = false;
        std::array<std::uint32_t, 256> StatePixels{};

        bool Running = false;
        int Speed = kDefaultSpeed;
        std::uint64_t StepSize = 1;
        int TimerId = 0;              // the ticks at a set speed; 0 when none run
        std::uint64_t Due = 0;        // generations asked for and not yet handed to a step
        bool Stepping = false;        // a step has been handed to the pool and not yet shown
        std::uint64_t StepId = 0;
        TFrame Shown;
        // The camera as the reader last left it, and how often it was changed by hand or by a step.
        TBoardCamera Camera;
        std::uint64_t CameraChange = 0;
        // The looks of the last frames shown while running: one seen again sets the run watching.
        std::vector<std::uint64_t> RecentLooks;
        TIdle Idle;
        // How fast the board stepped as fast as it goes, in generations a second, to count at while idle.
        double Rate = 0;
        QElapsedTimer Since;
        QLabel* Readout = nullptr;
        QPointer<QAction> MenuReadout;
        // The tooltip this board shows, and where, so that it can follow the figures.
        QString TipText;
        QPoint TipAt;
        // How many generations the step under way started from, and whether it runs as fast as it goes.
        life::UInt128 StepFrom = 0;
        bool TimedStep = false;
        QPoint DragFrom;
        bool Dragging = false;
        // A thin frame around the board, outside its cells, while the board has the focus.
        QPointer<QWidget> FocusMark;
        // The identity is shown once the background has found it.
        bool IdentityAsked = false;

        // Shared with the step under way.
        std::mutex Mutex;
        std::condition_variable Done;
        bool InFlight = false;
        std::atomic<bool> Cancel{false};
        // Whether the board was in view when its step was handed out, or has been painted since.
        std::atomic<bool> InView{false};
        TFrame Published;
        // The generations the next frame as fast as it goes steps at once on the quadtree, or 0 to
        // start from what the tiles reach in a frame.
        std::atomic<std::uint64_t> FrameStep{0};
        // A Go to generation under way: set before its step is handed out, cleared once it is shown;
        // the step counts in Reached the generations it has gone so far.
        bool Reaching = false;
        std::atomic<std::uint64_t> Reached{0};
        QPointer<QProgressDialog> ReachDialog;
        std::string Failure;
    };

    TLife& Life();

    std::unique_ptr<TLife> FLife;
};

// Stops every board of the shown document and waits until none steps: exit calls it before the
// window goes.
void StopEveryBoard();
// Stops every board and cuts each one off from the document (TLivingBoard::CutOff): Close calls
// it before the document goes, so that the views and their boards may go later, a slice at a
// time.
void CutEveryBoardOff();
