#pragma once
// The application object: start-up, title, the main window, the event loop, the executable's
// name, and the default exception handler through which every menu command runs.

#include <QApplication>
#include <QString>

#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

// Where the program draws: on the desktop's screen, or (tests, benchmarks, fuzzers) on Qt's
// off-screen platform unless the caller chose another. The exporter is off-screen always.
enum class TScreen { Desktop, Offscreen };

// Qt's settings from the environment, made in this one place before Qt starts.
void SetQtEnvironment(TScreen screen);

class TApplication {
public:
    // Sets Qt's environment for `screen` and starts Qt. Called once, before any window exists.
    void Initialize(int& argc, char** argv, TScreen screen = TScreen::Desktop);

    // The application's title, as Qt's application name.
    void SetTitle(const QString& title);
    QString Title() const;

    // Creates the main window into `form` and shows it.
    template <class TForm>
    void CreateForm(TForm*& form)
    {
        form = new TForm();
        FMainForm.reset(form);
        form->show();
    }

    // Runs the event loop until the main window has closed, then destroys the main window and
    // everything it owns, and shuts Qt down; returns the exit status.
    int Run();

    // The executable's full path, in the file system's own bytes; empty when the system does not
    // say.
    std::string ExeName() const;

    // Shows the message of an exception that a command raised; the loop then goes on.
    void HandleException(const std::exception& error);

    // Shows a notice to the user and waits until it is dismissed.
    void ShowMessage(const QString& message);

    // Runs one command; whatever it raises ends the command and is shown by HandleException,
    // so no exception ever reaches Qt's event loop.
    template <class Command>
    void RunCommand(Command&& command)
    {
        try {
            std::forward<Command>(command)();
        } catch (const std::bad_alloc&) {
            // The library's own word for it, "std::bad_alloc", tells a user nothing.
            HandleException(std::runtime_error("There is not enough memory to finish the command; it was stopped."));
        } catch (const std::exception& error) {
            HandleException(error);
        } catch (...) {
            HandleException(std::runtime_error("Unknown error"));
        }
    }

    // Replaces the message boxes, for tests and tools that run without anyone to click "OK".
    using TExceptionSink = void (*)(const QString& message);
    void SetExceptionSink(TExceptionSink sink) { FSink = sink; }

private:
    std::unique_ptr<QApplication> FApp;
    std::unique_ptr<QObject> FMainForm;
    TExceptionSink FSink = nullptr;
};

extern TApplication Application;
