#include "app/boards/BoardIdentifier.h"

#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/Document.h"

#include <algorithm>
#include <chrono>

namespace {

// A board identified in the background gets less time than one the reader asked for.
constexpr life::IdentifyLimits kBackgroundLimits{50'000, std::chrono::milliseconds(1000), std::size_t{128} << 20};
constexpr life::IdentifyLimits kAskedLimits{50'000, std::chrono::milliseconds(5000), std::size_t{256} << 20};

} // namespace

TBoardIdentifier::TBoardIdentifier(std::function<std::pair<int, int>()> inView, QObject* parent)
    : QObject(parent), FInView(std::move(inView))
{
    FPause.setSingleShot(true);
    FPause.setInterval(kScrollPauseMilliseconds);
    connect(&FPause, &QTimer::timeout, this, &TBoardIdentifier::Next);
    FOfWindow = this;
}

TBoardIdentifier::~TBoardIdentifier()
{
    if (FOfWindow == this)
        FOfWindow = nullptr;
    {
        const std::lock_guard lock(FMutex);
        FCurrentStop.request_stop();
    }
    if (FThread.joinable()) {
        FThread.request_stop();
        FWake.notify_all();
        FThread.join();
    }
}

void TBoardIdentifier::Start()
{
    Stop();
    // The thread is made by the first document that is identified: a window that never
    // identifies in the background has none.
    if (!FThread.joinable())
        FThread = std::jthread([this](std::stop_token stop) { Work(std::move(stop)); });
    FRunning = true;
    FTried.assign(static_cast<std::size_t>(Document.Made()) + 1, false);
    Next();
}

bool TBoardIdentifier::Ask(int number)
{
    if (!FRunning)
        return false;
    if (!Tried(number)) {
        FAsked = number;
        Next();
    }
    return true;
}

void TBoardIdentifier::ViewMoved()
{
    if (FRunning)
        FPause.start();
}

void TBoardIdentifier::Stop()
{
    FRunning = false;
    FBusy = false;
    ++FRound;
    FAsked = 0;
    FCursor = 1;
    FTried.clear();
    FPause.stop();
    const std::lock_guard lock(FMutex);
    FJob.reset();
    FCurrentStop.request_stop();
}

bool TBoardIdentifier::Tried(int number) const
{
    return number < 1 || static_cast<std::size_t>(number) >= FTried.size() || FTried[static_cast<std::size_t>(number)];
}

bool TBoardIdentifier::Identifying(int number) const
{
    if (!FRunning || number < 1 || number > Document.Made() || (Tried(number) && !(FBusy && number == FCurrent)))
        return false;
    TChunkRecord& record = Document.Chunk(number);
    return record.HasBoard() && !record.Identity && record.Rule().Rule;
}

// The next board to identify: the one asked for, else the first in view not yet tried, else the
// next in document order; 0 when none is left.
int TBoardIdentifier::Pick() const
{
    if (FAsked > 0 && !Tried(FAsked))
        return FAsked;
    const auto [first, last] = FInView();
    for (int n = first; n <= last; ++n)
        if (!Tried(n))
            return n;
    for (int n = FCursor; n < static_cast<int>(FTried.size()); ++n)
        if (!Tried(n))
            return n;
    return 0;
}

// On the GUI thread: hands the next board to the thread, unless one is under way or the reader
// is scrolling.
void TBoardIdentifier::Next()
{
    if (!FRunning || FBusy)
        return;
    while (const int number = Pick()) {
        const bool asked = number == FAsked;
        if (!asked && FPause.isActive())
            return;
        FTried[static_cast<std::size_t>(number)] = true;
        if (asked)
            FAsked = 0;
        // The walk in document order goes on from the first board not tried: the boards in view
        // and those asked for may have been tried out of order, ahead of it.
        while (FCursor < static_cast<int>(FTried.size()) && FTried[static_cast<std::size_t>(FCursor)])
            ++FCursor;
        TChunkRecord& record = Document.Chunk(number);
        const TCellDraw* view = static_cast<std::size_t>(number) < BoardViews.size() ? BoardViews[number] : nullptr;
        if (!record.HasBoard() || !view || record.Identity)
            continue;
        const TBoardRule& rule = record.Rule();
        if (!rule.Rule)
            continue;
        TJob job{FRound, number, record.Pattern.CellsWithin(view->HeldColumns(), view->HeldRows()), *rule.Rule,
                 asked ? kAskedLimits : kBackgroundLimits};
        FBusy = true;
        FCurrent = number;
        {
            const std::lock_guard lock(FMutex);
            FJob = std::move(job);
            FCurrentStop = std::stop_source();
        }
        FWake.notify_all();
        return;
    }
}

// On the thread: one job at a time, each stopped by Stop or by the end of the identifier.
void TBoardIdentifier::Work(std::stop_token stop)
{
    for (;;) {
        TJob job;
        std::stop_token jobStop;
        {
            std::unique_lock lock(FMutex);
            if (!FWake.wait(lock, stop, [this] { return FJob.has_value(); }))
                return;
            job = std::move(*FJob);
            FJob.reset();
            jobStop = FCurrentStop.get_token();
        }
        std::optional<life::Identity> identity = life::Identify(job.Cells, job.Rule, job.Limits, jobStop);
        if (jobStop.stop_requested())
            identity.reset();
        QMetaObject::invokeMethod(
            this, [this, round = job.Round, number = job.Number, identity = std::move(identity)]() mutable {
                Deliver(round, number, std::move(identity));
            },
            Qt::QueuedConnection);
    }
}

// On the GUI thread: keeps the answer for the document it was asked for.
void TBoardIdentifier::Deliver(std::uint64_t round, int number, std::optional<life::Identity> identity)
{
    if (round != FRound)
        return;
    FBusy = false;
    if (identity && number <= Document.Made())
        Document.Chunk(number).Identity = std::move(identity);
    emit Identified(number);
    Next();
}
