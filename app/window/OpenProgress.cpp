#include "app/window/OpenProgress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QProgressDialog>

#include <algorithm>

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

bool TOpenProgressDialog::Emptying(std::uint64_t deleted)
{
    // How many are left is not known: the dialog shows that it is busy, and the count.
    return Show(0, 0,
                QStringLiteral("Waiting for the last document's chunk files to be deleted: %1 so far...")
                    .arg(QLocale().toString(static_cast<qulonglong>(deleted))),
                false);
}

bool TOpenProgressDialog::Splitting(std::uint64_t read, std::uint64_t size)
{
    // In thousandths, which the dialog's int range holds for a collection of any size.
    const auto thousandths = static_cast<int>(size == 0 ? 1000 : std::min<std::uint64_t>(read, size) * 1000 / size);
    return Show(thousandths, 1000, QStringLiteral("Reading the collection into chunk files..."), false);
}

bool TOpenProgressDialog::Made(int made, int count)
{
    // Asked once a chunk: the label is spelled out once a count.
    if (count != FMadeCount) {
        FMadeCount = count;
        FMadeLabel = QStringLiteral("Making the views of %1 chunks...").arg(count);
    }
    return Show(made, count, FMadeLabel, made >= count);
}

bool TOpenProgressDialog::Show(int value, int range, const QString& label, bool last)
{
    const qint64 now = FClock.elapsed();
    if (!FDialog) {
        if (now < FDelay.count())
            return true;
        FDialog = std::make_unique<QProgressDialog>(FWindow);
        FDialog->setWindowTitle(QStringLiteral("Opening"));
        FDialog->setCancelButtonText(QStringLiteral("Cancel"));
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
        FDialog->setMinimumDuration(0);
        FDialog->setWindowModality(Qt::WindowModal);
        FDialog->show();
    } else if (now - FShownAt < kUpdateInterval && !last && FDialog->labelText() == label) {
        // A new stage shows at once; within one, a few times a second is enough.
        return true;
    }
    FShownAt = now;
    if (FDialog->labelText() != label)
        FDialog->setLabelText(label);
    if (FDialog->maximum() != range)
        FDialog->setRange(0, range);
    FDialog->setValue(value);
    // The events waiting are handed out: a click on Cancel, the paints of the window under the
    // dialog. The dialog keeps every other input from the window.
    QCoreApplication::processEvents();
    return !FDialog->wasCanceled();
}
