#pragma once
// TOpenDialog: the file-open dialog. It is Qt's own dialog, not the desktop's, so it looks and
// behaves the same everywhere: the filters it is given (none: every file), the default title, the
// folder it is told to start in (else the current folder), and a typed name of a file that does
// not exist is accepted as it stands.

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

class TOpenDialog {
public:
    explicit TOpenDialog(QWidget* owner) : FOwner(owner) {}

    // Name filters in Qt's form ("Collections (*.txt *.rle)"), the first chosen at first.
    void SetFilters(const QStringList& filters) { FFilters = filters; }
    // The folder the dialog starts in; an empty or missing one leaves it in the current folder.
    void SetInitialDir(const QString& folder) { FInitialDir = folder; }

    // Shows the dialog and waits for the user; true when a file was chosen.
    bool Execute();

    // The chosen file's path, in the file system's own bytes.
    const std::string& FileName() const { return FFileName; }

private:
    QWidget* FOwner;
    QStringList FFilters;
    QString FInitialDir;
    std::string FFileName;
};
