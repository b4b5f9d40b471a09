#include "tools/render/OpenCollection.h"

#include "app/window/Form1.h"
#include "platform/Application.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QString& LastMessage()
{
    static QString message;
    return message;
}

// In place of a message box: the message goes to standard error, and the last one is kept.
void ShowOnStandardError(const QString& message)
{
    std::fprintf(stderr, "gridscribe-render: %s\n", message.toLocal8Bit().constData());
    LastMessage() = message;
}

} // namespace

std::optional<QString> OpenCollection(TForm1& form, const std::string& collection)
{
    Application.SetExceptionSink(ShowOnStandardError);
    bool raised = false;
    Application.RunCommand([&] {
        try {
            form.OpenCollection(collection);
        } catch (...) {
            raised = true;
            throw;
        }
    });
    // Let Qt lay out and place what the command made.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (raised)
        return LastMessage();
    return std::nullopt;
}
