#include "tools/render/OpenCollection.h"

#include "app/Form1.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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
    // The dialog starts in the current folder, so the absolute name is the same file.
    const QString name = QFileInfo(QFile::decodeName(collection.c_str())).absoluteFilePath();
    TOpenDialog::AnswerWith(QFile::encodeName(name).toStdString());

    // The command runs through the application's default handler, exactly as from the menu.
    bool raised = false;
    Application.RunCommand([&] {
        try {
            form.open1Click(form.open1);
        } catch (...) {
            raised = true;
            throw;
        }
    });
    TOpenDialog::SetScript(nullptr);
    // Let Qt lay out and place what the command made.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    if (raised)
        return LastMessage();
    if (form.OpenDialog1->FileName().empty()) {
        const QString reason = DirectoryExists(collection) ? QStringLiteral(": it is a folder") : QString();
        const QString message = QStringLiteral("The file dialog does not take %1 as a file to open%2.").arg(name, reason);
        ShowOnStandardError(message);
        return message;
    }
    return std::nullopt;
}
