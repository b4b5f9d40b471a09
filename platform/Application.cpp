#include "platform/Application.h"

#include <QFile>
#include <QMessageBox>
#include <QWidget>

TApplication Application;

void TApplication::Initialize(int& argc, char** argv)
{
    // Qt's paint of many overlapping sibling widgets subtracts every opaque sibling from every
    // other one, which makes the first paint of a long document quadratic in its chunks.
    qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
    app_ = std::make_unique<QApplication>(argc, argv);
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
    mainForm_.reset();
    app_.reset();
    return status;
}

std::string TApplication::ExeName() const
{
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

void TApplication::HandleException(const std::exception& error)
{
    const QString message = QString::fromLocal8Bit(error.what());
    if (sink_) {
        sink_(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), Title(), message);
}

void TApplication::ShowMessage(const QString& message)
{
    if (sink_) {
        sink_(message);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), Title(), message);
}
