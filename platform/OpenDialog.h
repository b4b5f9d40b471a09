#pragma once
// TOpenDialog: the file-open dialog. It is Qt's own dialog, not the desktop's, so it looks and
// behaves the same everywhere: no filter, the default title, the current folder at first, and a
// typed name of a file that does not exist is accepted as it stands.

#include <QFileDialog>

#include <functional>
#include <string>

class TOpenDialog {
public:
    explicit TOpenDialog(QWidget* owner) : FOwner(owner) {}

    // Shows the dialog and waits for the user; true when a file was chosen.
    bool Execute();

    // The chosen file's path, in the file system's own bytes.
    const std::string& FileName() const { return FFileName; }

    // Tests and tools without a user: the script is run on the shown dialog, inside its event
    // loop, and answers it as a user would (types a name and accepts, or cancels).
    using TScript = std::function<void(QFileDialog& dialog)>;
    static void SetScript(TScript script);
    // The script of a user who types `fileName` into the name box and presses Enter. A name the
    // dialog does not take (a folder, which it opens instead) leaves it shown; it is then
    // cancelled, so the command never waits for a user who is not there.
    static void AnswerWith(const std::string& fileName);

private:
    QWidget* FOwner;
    std::string FFileName;
};
