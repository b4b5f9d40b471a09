#pragma once
// TLivingBoard: what makes a chunk's board a live one in the window. It drives the chunk's
// board run (BoardRun.h) at the board's speed, shows what the run reaches on the board's view,
// and takes the board's own mouse and keyboard commands (BoardCommands.h).
//
// The view shows its own picture, exactly as Open drew it, until the board is first run or
// stepped; from then on it shows the universe's cells inside the board's rectangle. Reset gives
// the view its own picture back.
//
// Stepping runs on a thread of the pool, never on the GUI thread: a step publishes the cells
// inside the board (a small bit map) and the GUI thread hands them to the view, which paints
// only what is on the screen. Nothing of the view is touched by another thread. The board is a
// child of its view, and it stops its stepping before anything of it goes: no step outlives it.

#include "components/BoardPicture.h"
#include "document/BoardRun.h"
#include "document/PatternNotes.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class QLabel;
class QMenu;
class TCellDraw;

class TLivingBoard : public QObject {
    Q_OBJECT

public:
    // The speeds a board runs at, in generations a second; 0 is as fast as it goes.
    static constexpr int kSpeeds[] = {1, 2, 5, 10, 30, 60, 0};
    static constexpr int kDefaultSpeed = 10;

    // Makes `view`, the board of chunk `number`, a live one: the board becomes the view's child.
    TLivingBoard(TCellDraw* view, int number);
    ~TLivingBoard() override;

    // The board of a view, or null.
    static TLivingBoard* Of(const TCellDraw* view);

    // The commands. Run, Step and Copy as RLE meet a rule that cannot be run with a message that
    // names it (through the application's message box), and run nothing.
    void Run();
    void Pause();
    void ToggleRun();
    void Step(std::uint64_t generations);
    void Reset();
    void SetSpeed(int generationsPerSecond);
    void CopyAsRle();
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
    // The pattern's notes, as the chunk's prose gives them.
    TPatternNotes Notes();
    // The board's picture as the view shows it.
    QImage Picture() const;
    // Advances by `generations` on the calling thread and shows the outcome at once, for tools
    // that run boards without an event loop. Throws the universe's errors (the board then shows
    // the generation reached); the rule is not checked.
    void Advance(std::uint64_t generations);

    bool Running() const { return FRunning; }
    int Speed() const { return FSpeed; }
    // Whether the board shows its start state: the picture that Open drew.
    bool AtStart() const { return !FShown.Cells; }
    // The shown generation, and the live cells of the whole universe in it.
    std::uint64_t Generation() const { return FShown.Generation; }
    std::uint64_t Population() const { return FShown.Population; }
    // The cells inside the board in the shown generation; null in the start state.
    const TLiveCells* ShownCells() const { return FShown.Cells.get(); }
    // The chunk's rule, as the document's record gives it.
    const TBoardRule& Rule();

    // Ends the stepping under way and waits for it: first Cancel on every board, then Wait on
    // each, so that many boards stop together. The board is paused.
    void Cancel();
    void Wait();
    // Waits for the step under way, if any, and shows its outcome (for tests and benchmarks).
    void Settle();

    // The readout's text: generation and population.
    QString Readout();
    // The board's tooltip: the pattern's name, its figures once it has run, and a hint.
    QString ToolTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct TFrame {
        std::uint64_t Generation = 0;
        std::uint64_t Population = 0;
        std::shared_ptr<const TLiveCells> Cells;
    };

    bool Ready();
    void Load();
    life::Rect Area() const;
    void Pump();
    void StartTicks();
    void StopTicks();
    void Submit(std::uint64_t generations, bool timed);
    void Work(std::uint64_t id, std::uint64_t generations, bool timed, life::Rect area);
    TFrame MakeFrame(const life::Rect& area) const;
    void Finished(std::uint64_t id, bool proceed);
    void Show(TFrame frame);
    void UpdateReadout();
    void ShowMenu(const QPoint& globalPosition);
    void AddSpeeds(QMenu& menu);
    static bool OwnsKey(int key, Qt::KeyboardModifiers modifiers);
    void ShowFocusMark(bool shown);
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

    TCellDraw* FView;
    int FNumber;
    // Made from the record's cells the first time the board is run, stepped or copied.
    std::unique_ptr<TBoardRun> FRun;

    bool FRunning = false;
    int FSpeed = kDefaultSpeed;
    int FTimerId = 0;              // the ticks at a set speed; 0 when none run
    std::uint64_t FDue = 0;        // generations asked for and not yet handed to a step
    bool FStepping = false;        // a step has been handed to the pool and not yet shown
    std::uint64_t FStepId = 0;
    TFrame FShown;
    QLabel* FReadout = nullptr;
    // A thin frame around the board, outside its cells, while the board has the focus.
    QPointer<QWidget> FFocusMark;

    // Shared with the step under way.
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FInFlight = false;
    std::atomic<bool> FCancel{false};
    TFrame FPublished;
    std::string FFailure;
};

// Stops every board of the shown document and waits until none steps: Close and exit call it
// before the views go.
void StopEveryBoard();
