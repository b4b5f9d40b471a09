/*
 * Shows a real main window over a temporary folder and drives it as a user would. Answers to file
 * dialogs are armed before the action that opens the dialog: a timer polls from the event loop
 * until a visible one turns up, then fills it in or cancels it. Messages go to one static list,
 * which each new fixture empties. The opening routines end in Settle, so a test looks at the
 * window after its queued events were delivered.
 */
#include "support/FormFixture.h"

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "app/window/OpenProgress.h"
#include "components/CellDraw.h"
#include "document/ScratchEmptying.h"
#include "platform/Application.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <stdexcept>

namespace {

void CollectMessage(const QString& message)
{
    FormFixture::Messages().append(message);
}

// Waits for the next file dialog to show, from inside the event loop that shows it, and then
// answers it with `answer`.
void WhenDialogShows(std::function<void(QFileDialog&)> answer)
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog && dialog->isVisible()) {
                // Stopped before the answer runs: an event loop entered by the answer could
                // otherwise fire the timer again and answer twice.
                poll->stop();
                poll->deleteLater();
                answer(*dialog);
                return;
            }
        }
    });
    poll->start(5);
}

} // namespace

TLivingBoard& BoardOf(int number)
{
    TLivingBoard* board = TLivingBoard::Of(BoardViews.at(static_cast<std::size_t>(number)));
    if (!board)
        throw std::logic_error("no living board");
    return *board;
}

QStringList& FormFixture::Messages()
{
    // Static because the exception sink is a plain function and has no fixture to reach.
    static QStringList messages;
    return messages;
}

FormFixture::FormFixture()
{
    Messages().clear();
    Application.SetExceptionSink(CollectMessage);
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    AppDir = temp_.Path() + "/";
    std::filesystem::create_directory(Scratch());
    form_->show();
    Settle();
}

FormFixture::~FormFixture()
{
    // The window goes while the globals are still set; temp_, declared before form_, is destroyed
    // only after this body.
    form_.reset();
    ResetGlobals();
}

void FormFixture::AnswerWith(const std::string& path, std::function<void()> beforeEnter)
{
    WhenDialogShows([name = QFile::decodeName(path.c_str()), beforeEnter](QFileDialog& dialog) {
        if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            box->setText(name);
        if (beforeEnter)
            beforeEnter();
        // The cast is needed because accept is protected in QFileDialog but public in QDialog; the
        // call is virtual, so the override still runs.
        static_cast<QDialog&>(dialog).accept();   // what Enter does: QFileDialog's own accept
        if (dialog.isVisible())
            dialog.reject();
    });
}

void FormFixture::Cancel()
{
    WhenDialogShows([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
}

void FormFixture::Open(const std::string& collection)
{
    OpenPath(temp_.Write("collection.txt", collection));
}

void FormFixture::OpenPath(const std::string& path)
{
    Application.RunCommand([&] { form_->OpenCollection(path); });
    Settle();
}

void FormFixture::OpenAndCancel()
{
    // Armed first, since the dialog's own event loop may hold trigger until the dialog is closed.
    Cancel();
    form_->open1->trigger();
    Settle();
}

namespace {

class TAtSplitStart final : public TOpenProgress {
public:
    explicit TAtSplitStart(std::function<void()> atStart) : FAtStart(std::move(atStart)) {}
    bool Splitting(std::uint64_t, std::uint64_t) override
    {
        // Emptied before the call, so that even a nested call of Splitting cannot run it twice.
        if (FAtStart)
            std::exchange(FAtStart, nullptr)();
        return true;
    }
    bool Made(int, int) override { return true; }

private:
    std::function<void()> FAtStart;
};

} // namespace

void FormFixture::AtSplitStart(std::function<void()> atStart)
{
    // Shared so that the copyable factory can hold it; the first progress object made takes the
    // function, and later ones get an empty one.
    auto pending = std::make_shared<std::function<void()>>(std::move(atStart));
    form_->OpenProgress = [pending] { return std::make_unique<TAtSplitStart>(std::exchange(*pending, nullptr)); };
}

testing::AssertionResult FormFixture::FocusBoard(int number)
{
    form_->activateWindow();
    // Activation is asynchronous, and a widget has no keyboard focus while its window is inactive.
    if (!QTest::qWaitForWindowActive(form_.get()))
        return testing::AssertionFailure() << "the window did not become active";
    TCellDraw& view = *BoardViews.at(static_cast<std::size_t>(number));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(1, 1));
    if (!view.hasFocus())
        return testing::AssertionFailure() << "board " << number << " did not take the focus";
    return testing::AssertionSuccess();
}

void FormFixture::Settle()
{
    // A Close's emptying of the scratch folder ends first, and its end is heard with the rest.
    ScratchEmptying().Wait();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
