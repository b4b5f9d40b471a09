#pragma once
// The viewer's window in a benchmark: a TForm1 shown off-screen as the program's one window
// (Form1), the run's folder as the program's, and a main for programs whose benchmarks all
// share one window, as the viewer has.

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "bench/support/QtBenchmark.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

// The window, shown, for as long as this lives. The globals are put back once it has gone, with
// a document it left shown (after an Exit).
class TBenchWindow {
public:
    // Whether an Open shows its progress dialog when it takes long.
    enum TProgress { kProgress, kNoProgress };

    explicit TBenchWindow(TProgress progress = kProgress) : form_(std::make_unique<TForm1>())
    {
        Form1 = form_.get();
        AppDir = BenchFolder().string() + "/";
        // Nobody clicks Cancel here.
        if (progress == kNoProgress)
            form_->OpenProgress = nullptr;
        form_->show();
        QCoreApplication::processEvents();
    }
    ~TBenchWindow()
    {
        form_.reset();
        ResetGlobals();
    }
    TBenchWindow(const TBenchWindow&) = delete;
    TBenchWindow& operator=(const TBenchWindow&) = delete;

    TForm1& operator*() { return *form_; }
    TForm1* operator->() { return form_.get(); }

private:
    std::unique_ptr<TForm1> form_;
};

// The window of RunWindowBenchmarks, while the benchmarks run.
inline TForm1& SharedWindow()
{
    return *Form1;
}

// Opens the collection in the shared window and lets the events the Open leaves run, as the
// viewer's loop would before the next input.
inline void OpenInWindow(const std::string& collection)
{
    SharedWindow().OpenCollection(collection);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The main of a program whose benchmarks share one window, without Open's progress dialog;
// what they left shown is closed at the end.
inline int RunWindowBenchmarks(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, [] {
        TBenchWindow window(TBenchWindow::kNoProgress);
        benchmark::RunSpecifiedBenchmarks();
        window->close1->trigger();
    });
}
