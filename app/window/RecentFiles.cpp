#include "app/window/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("RecentFiles");

QSettings Settings()
{
    return QSettings(QStringLiteral("Gridscribe"), QStringLiteral("Gridscribe"));
}

} // namespace

QStringList TRecentFiles::Files() const
{
    return Settings().value(kKey).toStringList().mid(0, kMostFiles);
}

void TRecentFiles::Add(const std::string& fileName)
{
    const QString path = QFileInfo(QFile::decodeName(fileName.c_str())).absoluteFilePath();
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    Settings().setValue(kKey, files.mid(0, kMostFiles));
}

void TRecentFiles::Clear()
{
    Settings().remove(kKey);
}

QString TRecentFiles::LastFolder() const
{
    const QStringList files = Files();
    return files.isEmpty() ? QString() : QFileInfo(files.constFirst()).absolutePath();
}
