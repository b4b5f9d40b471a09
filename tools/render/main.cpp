// gridscribe-render: opens a collection in the real main window, off-screen, and writes what the
// window shows as data and as pictures.

#include "app/Unit1.h"
#include "components/CellDraw.h"
#include "document/ChunkIdentity.h"
#include "document/Document.h"
#include "platform/Application.h"
#include "platform/TextMatch.h"
#include "tools/render/DocumentJson.h"
#include "tools/render/Interrupt.h"
#include "tools/render/JsonWriter.h"
#include "tools/render/OpenCollection.h"
#include "tools/render/Options.h"
#include "tools/render/OutputClash.h"
#include "tools/render/OutputFile.h"
#include "tools/render/Pictures.h"
#include "tools/render/Progress.h"
#include "tools/render/RunBoards.h"
#include "tools/render/ScratchFolder.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

namespace {

void Complain(const std::string& message)
{
    std::fprintf(stderr, "gridscribe-render: %s\n", message.c_str());
}

// Qt's own warnings describe the off-screen platform (no window manager, no runtime folder) and
// mean nothing to the caller; only its critical and fatal messages are passed on. After a fatal
// one, as when Qt cannot start for want of memory, the run ends at once, as a failed one, instead
// of aborting and leaving its chunk files behind.
void PassOnQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg)
        EmptyAndExit(kExitOpenFailed);
}

// Writes the document as JSON to the file, or to standard output for "-"; false on failure, with
// a message, and then no part of the file is left.
bool WriteJson(const std::optional<QString>& error, bool run, const TTextMatch* find, const std::string& fileName)
{
    TOutputFile file(fileName);
    if (file.Open()) {
        try {
            TJsonWriter json(file);
            WriteDocumentJson(json, *Form1, error, run, find);
            json.Finish();
        } catch (const EJsonWriteError&) {
            // The file holds the reason.
        }
        if (file.Commit())
            return true;
    }
    Complain(file.Failure());
    return false;
}

// Every board's pattern, as Open showed it, identified into its chunk's record.
void IdentifyBoards()
{
    for (int n = 1; n <= Document.Made() && n < static_cast<int>(BoardViews.size()); ++n) {
        TChunkRecord& record = Document.Chunk(n);
        if (const TCellDraw* view = BoardViews[static_cast<std::size_t>(n)]; view && record.HasBoard())
            record.Identity = IdentifyChunk(record, view->HeldColumns(), view->HeldRows());
    }
}

// Opens the collection and writes the outputs; returns the exit status.
int Render(const TRenderOptions& options)
{
    Form1->OpenProgress = [quiet = options.Quiet] { return TerminalProgress(quiet); };
    const std::optional<QString> error = OpenCollection(*Form1, options.Collection);
    bool ran = true;
    bool timedOut = false;
    if (options.Generations) {
        std::optional<std::chrono::steady_clock::time_point> deadline;
        if (options.TimeLimit)
            deadline = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(*options.TimeLimit));
        const TBoardsRun run = RunBoards(*options.Generations, deadline, TerminalRunProgress(options.Quiet), options.Engine);
        for (const std::string& note : run.OtherEngine)
            Complain(note);
        for (const std::string& message : run.Stopped)
            Complain(message);
        if (run.TimedOut)
            Complain(run.TimeLimitNote);
        ran = run.Stopped.empty();
        timedOut = run.TimedOut;
    }

    if (options.Identify)
        IdentifyBoards();

    bool written = true;
    if (options.Json) {
        const std::optional<TTextMatch> find =
            options.Find ? std::optional<TTextMatch>(std::in_place, QString::fromStdString(*options.Find), options.MatchCase)
                         : std::nullopt;
        written &= WriteJson(error, options.Generations.has_value(), find ? &*find : nullptr, *options.Json);
    }
    TPictureReport pictures;
    if (options.Boards)
        WriteBoards(*options.Boards, pictures);
    if (options.Png)
        WriteContent(*Form1, *options.Png, pictures);
    for (const std::string& note : pictures.Notes)
        Complain(note);
    for (const std::string& failure : pictures.Failures)
        Complain(failure);
    written &= pictures.Failures.empty();

    if (error || pictures.OutOfMemory)
        return kExitOpenFailed;
    if (!written)
        return kExitOutputFailed;
    if (timedOut)
        return kExitTimeLimit;
    return ran ? kExitSuccess : kExitBoardsStopped;
}

// Memory ran out: the outputs not finished are gone, and the scratch folder is cleaned up as
// at every other end of a run.
int OutOfMemory()
{
    Complain("out of memory");
    return kExitOpenFailed;
}

// Qt's painter hands large fills to the global thread pool and waits until they are done; a pool
// thread that cannot be made, as when memory runs short, would leave it waiting for ever. So the
// pool gets one thread, made now and kept for the whole run, which does every fill. False when
// even that thread cannot be made. (Waiting for the pool to be done would end its threads: the
// thread is known to be there once its first task has run.)
bool KeepOneDrawingThread()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    const auto started = std::make_shared<QSemaphore>();
    pool->start([started] { started->release(); });
    return started->tryAcquire(1, 30000);
}

int Run(int argc, char** argv)
{
    const TParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<THelpRequest>(parsed)) {
        std::printf("%s\n\n%s", kUsageLine, kHelpText);
        return kExitSuccess;
    }
    if (const auto* usage = std::get_if<TUsageError>(&parsed)) {
        Complain(usage->Message);
        std::fprintf(stderr, "%s\n", kUsageLine);
        return kExitUsage;
    }
    const TRenderOptions& options = std::get<TRenderOptions>(parsed);
    if (const std::optional<std::string> clash = OutputClash(options)) {
        Complain(*clash);
        return kExitUsage;
    }

    std::optional<TScratchFolder> scratch;
    try {
        scratch.emplace(options.Scratch ? TScratchFolder::Given(*options.Scratch) : TScratchFolder::Fresh());
    } catch (const EScratchFolderError& error) {
        Complain(error.what());
        return error.Status;
    }
    ScratchFolderOverride = scratch->Path();
    // Stopped part-way, the run leaves the folder as it found it.
    EmptyOnInterrupt(scratch->Path(), scratch->MadeHere());

    // Qt's own event loop rather than GLib's, which has nothing to add off-screen and which, when
    // memory runs out, can overflow its stack reporting that.
    qputenv("QT_NO_GLIB", "1");
    // Always off-screen, whatever platform the environment names: the exporter needs no screen,
    // and a desktop's platform would fail without a display. Qt sees no argument of ours.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(PassOnQtErrors);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    Application.Initialize(qtArgc, qtArgv, TScreen::Offscreen);
    if (!KeepOneDrawingThread())
        return OutOfMemory();
    Application.SetTitle(QStringLiteral("Gridscribe"));
    Application.CreateForm(Form1);

    // The work runs inside the event loop, as a command of the shown window does; leaving the
    // loop destroys the window without closing it, so FormClose leaves the chunk files alone.
    int status = kExitSuccess;
    QTimer::singleShot(0, [&] {
        try {
            status = Render(options);
        } catch (const std::bad_alloc&) {
            status = OutOfMemory();
        }
        QCoreApplication::exit(status);
    });
    Application.Run();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}
