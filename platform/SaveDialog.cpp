#include "platform/SaveDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The first suffix a name filter names: "png" of "PNG image (*.png)".
QString FirstSuffix(const QString& filter)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

bool TSaveDialog::Execute()
{
    QFileDialog dialog(FOwner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!FFilters.isEmpty())
        dialog.setNameFilters(FFilters);
    if (!FSuggestedName.isEmpty())
        dialog.selectFile(FSuggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString name = dialog.selectedFiles().constFirst();
    const QString suffix = FirstSuffix(dialog.selectedNameFilter());
    if (QFileInfo(name).suffix().isEmpty() && !suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    FFileName = QFile::encodeName(name).toStdString();
    return true;
}
