#pragma once
// A shown main window whose AppDir is a fresh temporary folder with an empty scratch folder
// "temp" in it, the messages it shows collected instead of shown, and its file dialog answered
// by a script.

#include "app/Form1.h"
#include "support/TempFolder.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class FormFixture {
public:
    FormFixture();
    ~FormFixture();

    TForm1& Form() { return *form_; }
    const TempFolder& Temp() const { return temp_; }
    std::string Scratch() const { return temp_ / "temp"; }

    // The messages shown since the fixture was made.
    static QStringList& Messages();

    // The next dialogs type `path` into the file name box and press Enter.
    static void AnswerWith(const std::string& path);
    // The next dialogs are cancelled with Escape.
    static void Cancel();

    // Writes a collection into the temporary folder, chooses File, Open and answers the dialog
    // with its path; returns once the command has ended.
    void Open(const std::string& collection);
    // Chooses File, Open and cancels the dialog.
    void OpenAndCancel();

    // Lets Qt deliver what is queued: layouts, the scroll box's extent, paints.
    static void Settle();

private:
    TempFolder temp_;
    std::unique_ptr<TForm1> form_;
};
