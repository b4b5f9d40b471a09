#pragma once
// The collections opened last, newest first, kept in Gridscribe's own settings (Settings.h).

#include <QString>
#include <QStringList>

#include <string>

class TRecentFiles {
public:
    static constexpr int kMostFiles = 10;

    // The files, newest first, at most kMostFiles.
    QStringList Files() const;
    // Puts `fileName` (the file system's own bytes) first, dropping an earlier entry of it and
    // the oldest one past kMostFiles.
    void Add(const std::string& fileName);
    void Clear();
    // The folder of the newest file; empty when there is none.
    QString LastFolder() const;
};
