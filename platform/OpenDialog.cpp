#include "platform/OpenDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

namespace {

// Qt's dialog reads a typed name that holds a double quote as a list of quoted names and takes
// the second, so 'a"b.txt' would open 'b.txt'. The name box's text is taken whole instead.
QString TypedName(const QFileDialog& dialog, const QString& chosen)
{
    const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box || !box->text().contains(QLatin1Char('"')))
        return chosen;
    return dialog.directory().absoluteFilePath(box->text());
}

} // namespace

bool TOpenDialog::Execute()
{
    QFileDialog dialog(FOwner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!FFilters.isEmpty())
        dialog.setNameFilters(FFilters);
    if (!FInitialDir.isEmpty() && QDir(FInitialDir).exists())
        dialog.setDirectory(FInitialDir);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FFileName = QFile::encodeName(TypedName(dialog, dialog.selectedFiles().constFirst())).toStdString();
    return true;
}
