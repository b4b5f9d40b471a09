#pragma once
// TBoardIdentifier: identifies the boards of the shown document in the background, one at a time
// on one thread of its own, so that it never takes more than one core and never holds up the
// window: the boards in view first, then the rest in document order, pausing while the reader
// scrolls. A board asked for (its menu, its tooltip) goes before all others. Only the answer is
// kept, in the chunk's record; each job works on a copy of the board's cells, so Close only has
// to stop it and forget what comes back.

#include "life/Identify.h"

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

class TBoardIdentifier : public QObject {
    Q_OBJECT

public:
    // How long the background waits after the view last moved before it goes on.
    static constexpr int kScrollPauseMilliseconds = 300;

    // `inView` gives the chunks in view, first and last.
    explicit TBoardIdentifier(std::function<std::pair<int, int>()> inView, QObject* parent = nullptr);
    ~TBoardIdentifier() override;

    // The identifier of the main window, while there is one.
    static TBoardIdentifier* OfWindow() { return FOfWindow; }

    // Starts on the document just shown.
    void Start();
    // Identifies chunk `number` next, before any other; false when the identifier is not running.
    bool Ask(int number);
    // The view moved: the background waits until the reader stops scrolling.
    void ViewMoved();
    // Stops the work under way and forgets the document; what is still running is dropped.
    void Stop();
    bool Running() const { return FRunning; }
    // Whether chunk `number`'s board has been handed out (its answer may still be coming).
    bool Tried(int number) const;
    // Whether chunk `number`'s board is still to get its answer: its pattern can be identified
    // here, and it is not tried yet or under way.
    bool Identifying(int number) const;
    // Whether every board of the document has been tried (for tests).
    bool Finished() const { return FRunning && !FBusy && Pick() == 0; }

signals:
    // Chunk `number`'s record holds its identity now (or the identification was tried in vain).
    void Identified(int number);

private:
    struct TJob {
        std::uint64_t Round = 0;
        int Number = 0;
        std::vector<life::Cell> Cells;
        life::Rule Rule;
        life::IdentifyLimits Limits;
    };

    int Pick() const;
    void Next();
    void Work(std::stop_token stop);
    void Deliver(std::uint64_t round, int number, std::optional<life::Identity> identity);

    static inline TBoardIdentifier* FOfWindow = nullptr;
    std::function<std::pair<int, int>()> FInView;
    bool FRunning = false;
    bool FBusy = false;             // a job has been handed to the thread and not come back
    int FCurrent = 0;               // the chunk of that job
    std::uint64_t FRound = 0;       // the document's turn: answers of an earlier one are dropped
    int FAsked = 0;                 // the chunk asked for, 0 when none
    int FCursor = 1;                // the first board of the walk in document order not yet tried
    std::vector<bool> FTried;       // element N: chunk N's board has been tried
    QTimer FPause;

    std::mutex FMutex;
    std::condition_variable_any FWake;
    std::optional<TJob> FJob;       // the job waiting for the thread
    std::stop_source FCurrentStop;  // stops the job under way
    std::jthread FThread;           // made at the first Start
};
