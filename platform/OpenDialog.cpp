#include "platform/OpenDialog.h"

#include <QFile>
#include <QLineEdit>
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

void TOpenDialog::AnswerWith(const std::string& fileName)
{
    SetScript([name = QFile::decodeName(fileName.c_str())](QFileDialog& dialog) {
        if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            box->setText(name);
        static_cast<QDialog&>(dialog).accept();   // what Enter does: QFileDialog's own accept
        if (dialog.isVisible())
            dialog.reject();
    });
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
