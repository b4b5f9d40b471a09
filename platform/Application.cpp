#include "platform/Application.h"

#include <QMessageBox>
#include <QWidget>

#include <climits>
#include <unistd.h>

TApplication Application;

void SetQtEnvironment(TScreen screen)
{
    // Qt's paint of many overlapping sibling widgets subtracts every opaque sibling from every
    // other one, which makes the first paint of a long document quadratic in its chunks.
    qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
    // Qt's own event loop rather than GLib's: GLib's writes to its wake-up descriptor for every
    // event posted, two for every chunk an Open makes (each new control posts one), where Qt's
    // wakes the loop once until it runs. The dialogs are Qt's own, which need no GLib loop.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    if (screen == TScreen::Offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TApplication::Initialize(int& argc, char** argv, TScreen screen)
{
    SetQtEnvironment(screen);
    FApp = std::make_unique<QApplication>(argc, argv);
}

void TApplication::SetTitle(const QString& title)
{
    QApplication::setApplicationName(title);
}

QString TApplication::Title() const
{
    return QApplication::applicationName();
}

int TApplication::Run()
{
    const int status = QApplication::exec();
    // Qt is shut down here, while main's argc and Qt's own globals still exist; left to the
    // destructors of global objects, the application would outlive both and crash on the way out.
    FMainForm.reset();
    FApp.reset();
    return status;
}

std::string TApplication::ExeName() const
{
    // The system's own bytes, whatever their encoding; Qt's path is empty for a folder name that
    // is not valid in the locale's encoding.
    std::string name(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", name.data(), name.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= name.size() || name[0] != '/')
        return std::string();
    name.resize(static_cast<std::size_t>(length));
    return name;
}

void TApplication::HandleException(const std::exception& error)
{
    const QString message = QString::fromLocal8Bit(error.what());
    if (FSink) {
        FSink(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), Title(), message);
}

void TApplication::ShowMessage(const QString& message)
{
    if (FSink) {
        FSink(message);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), Title(), message);
}
