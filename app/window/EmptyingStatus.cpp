#include "app/window/EmptyingStatus.h"

#include "app/window/OpenProgress.h"
#include "platform/Application.h"

#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>

#include <chrono>
#include <string>

namespace {

// An emptying that lasts longer than this shows its line; the line is brought up to date as often.
constexpr int kLineDelayMilliseconds = 500;
constexpr int kLineIntervalMilliseconds = 200;
// How long an Open waits between two looks at its progress dialog.
constexpr std::chrono::milliseconds kWaitSlice{20};

} // namespace

TEmptyingStatus::TEmptyingStatus(QMainWindow& window) : QObject(&window), FWindow(window)
{
    FLineTimer.setInterval(kLineIntervalMilliseconds);
    connect(&FLineTimer, &QTimer::timeout, this, &TEmptyingStatus::ShowLine);
}

TEmptyingStatus::~TEmptyingStatus()
{
    ScratchEmptying().Wait();
    ScratchEmptying().Collect();
}

void TEmptyingStatus::Start(const std::optional<TFileIdentity>& collection, bool sayKept)
{
    if (ScratchEmptying().Running())
        return;
    FSayKept = sayKept;
    // The end is heard on the window's thread, from its event loop.
    const TEmptyOutcome started = ScratchEmptying().Start(
        collection, [this] { QMetaObject::invokeMethod(this, &TEmptyingStatus::Ended, Qt::QueuedConnection); });
    if (started.Busy)
        Application.ShowMessage(QString::fromLocal8Bit(started.Busy->c_str()));
    if (ScratchEmptying().Running())
        QTimer::singleShot(kLineDelayMilliseconds, this, [this] {
            if (ScratchEmptying().Running()) {
                ShowLine();
                FLineTimer.start();
            }
        });
}

bool TEmptyingStatus::WaitForEnd(TOpenProgress* progress)
{
    while (!ScratchEmptying().WaitFor(kWaitSlice))
        if (progress && !progress->Emptying(ScratchEmptying().Deleted()))
            return false;
    Ended();
    return true;
}

void TEmptyingStatus::Ended()
{
    const std::optional<TEmptyOutcome> outcome = ScratchEmptying().Collect();
    if (!outcome)
        return;
    FLineTimer.stop();
    // The window hides the bar at once and deletes it later; the next emptying makes its own.
    if (FLine)
        FWindow.setStatusBar(nullptr);
    FLine = nullptr;
    for (const std::optional<std::string>& message : {FSayKept ? outcome->Kept : std::nullopt, outcome->CollectionKept})
        if (message)
            Application.ShowMessage(QString::fromLocal8Bit(message->c_str()));
}

void TEmptyingStatus::ShowLine()
{
    if (!FLine) {
        FLine = new QStatusBar();
        FLine->setSizeGripEnabled(false);
        FWindow.setStatusBar(FLine);
    }
    FLine->showMessage(QStringLiteral("Emptying the scratch folder: %1 files deleted so far...")
                           .arg(QLocale().toString(static_cast<qulonglong>(ScratchEmptying().Deleted()))));
}
