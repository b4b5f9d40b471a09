#pragma once
// TOpenDialog: the file-open dialog. It is Qt's own dialog, not the desktop's, so it looks and
// behaves the same everywhere: no filter, the default title, the current folder at first, and a
// typed name of a file that does not exist is accepted as it stands.

#include <string>

class QWidget;

class TOpenDialog {
public:
    explicit TOpenDialog(QWidget* owner) : FOwner(owner) {}

    // Shows the dialog and waits for the user; true when a file was chosen.
    bool Execute();

    // The chosen file's path, in the file system's own bytes.
    const std::string& FileName() const { return FFileName; }

private:
    QWidget* FOwner;
    std::string FFileName;
};
