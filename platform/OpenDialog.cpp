#include "platform/OpenDialog.h"

#include <QFile>
#include <QTimer>

namespace {

TOpenDialog::TScript& Script()
{
    static TOpenDialog::TScript script;
    return script;
}

} // namespace

void TOpenDialog::SetScript(TScript script)
{
    Script() = std::move(script);
}

bool TOpenDialog::Execute()
{
    QFileDialog dialog(FOwner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (Script())
        QTimer::singleShot(0, &dialog, [&dialog] { Script()(dialog); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FFileName = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    return true;
}
