#pragma once
// TSaveDialog: the file-save dialog, Qt's own as the Open dialog is. It offers the name filters it
// is given and a suggested name, asks before a file is written over, and gives the chosen name
// the first suffix of the chosen filter when it was typed without one.

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

class TSaveDialog {
public:
    explicit TSaveDialog(QWidget* owner) : FOwner(owner) {}

    // Name filters in Qt's form ("RLE pattern (*.rle)"), the first chosen at first.
    void SetFilters(const QStringList& filters) { FFilters = filters; }
    // The name (a path, or a name in the current folder) the dialog offers at first.
    void SetSuggestedName(const QString& name) { FSuggestedName = name; }

    // Shows the dialog and waits for the user; true when a name was chosen.
    bool Execute();

    // The chosen file's path, in the file system's own bytes.
    const std::string& FileName() const { return FFileName; }

private:
    QWidget* FOwner;
    QStringList FFilters;
    QString FSuggestedName;
    std::string FFileName;
};
