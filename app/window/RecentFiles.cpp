#include "app/window/RecentFiles.h"

#include "app/window/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kKey = QStringLiteral("RecentFiles");

} // namespace

QStringList TRecentFiles::Files() const
{
    return GridscribeSettings().value(kKey).toStringList().mid(0, kMostFiles);
}

void TRecentFiles::Add(const std::string& fileName)
{
    const QString path = QFileInfo(QFile::decodeName(fileName.c_str())).absoluteFilePath();
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    GridscribeSettings().setValue(kKey, files.mid(0, kMostFiles));
}

void TRecentFiles::Clear()
{
    GridscribeSettings().remove(kKey);
}

QString TRecentFiles::LastFolder() const
{
    const QStringList files = Files();
    return files.isEmpty() ? QString() : QFileInfo(files.constFirst()).absolutePath();
}
