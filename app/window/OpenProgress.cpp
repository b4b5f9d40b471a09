#include "app/window/OpenProgress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>

namespace {

// How often a shown dialog is brought up to date, in milliseconds.
constexpr qint64 kUpdateInterval = 50;

} // namespace

TOpenProgressDialog::TOpenProgressDialog(QWidget* window, std::chrono::milliseconds delay)
    : FWindow(window), FDelay(delay)
{
    FClock.start();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

TOpenProgressDialog::~TOpenProgressDialog()
{
    FDialog.reset();
    QGuiApplication::restoreOverrideCursor();
}

bool TOpenProgressDialog::Made(int made, int count)
{
    const qint64 now = FClock.elapsed();
    if (!FDialog) {
        if (now < FDelay.count())
            return true;
        FDialog = std::make_unique<QProgressDialog>(FWindow);
        FDialog->setWindowTitle(QStringLiteral("Opening"));
        FDialog->setLabelText(QStringLiteral("Making the views of %1 chunks...").arg(count));
        FDialog->setCancelButtonText(QStringLiteral("Cancel"));
        FDialog->setRange(0, count);
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
        FDialog->setMinimumDuration(0);
        FDialog->setWindowModality(Qt::WindowModal);
        FDialog->show();
    } else if (now - FShownAt < kUpdateInterval && made < count) {
        return true;
    }
    FShownAt = now;
    FDialog->setValue(made);
    // The events waiting are handed out: a click on Cancel, the paints of the window under the
    // dialog. The dialog keeps every other input from the window.
    QCoreApplication::processEvents();
    return !FDialog->wasCanceled();
}
