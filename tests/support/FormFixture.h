#pragma once
// A shown main window whose AppDir is a fresh temporary folder with an empty scratch folder
// "temp" in it, and the messages it shows collected instead of shown. Its real file dialog can be
// answered as a user would answer it.

#include "app/window/Form1.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class TLivingBoard;

// The living board of chunk `number` of the shown document; throws std::logic_error when it has
// none.
TLivingBoard& BoardOf(int number);

class FormFixture {
public:
    FormFixture();
    ~FormFixture();

    TForm1& Form() { return *form_; }
    const TempFolder& Temp() const { return temp_; }
    std::string Scratch() const { return temp_ / "temp"; }

    // The messages shown since the fixture was made.
    static QStringList& Messages();

    // The next file dialog that shows gets `path` typed into its name box and Enter pressed; a
    // name it does not take leaves it shown, and it is then cancelled. `beforeEnter` runs between
    // the typing and the Enter.
    static void AnswerWith(const std::string& path, std::function<void()> beforeEnter = {});
    // The next file dialog that shows is cancelled with Escape.
    static void Cancel();

    // Writes a collection into the temporary folder and opens it through the open routine, as
    // every way of opening a file does; returns once the command has ended.
    void Open(const std::string& collection);
    // Opens the file at `path` through the open routine, inside the command wrapper.
    void OpenPath(const std::string& path);
    // Chooses File, Open and cancels the dialog.
    void OpenAndCancel();
    // Runs `atStart` once, where the next Open's split starts: after the collection and the
    // scratch folder were checked and before anything is read or written, the moment for another
    // program to change either. That Open and the later ones show no progress.
    void AtSplitStart(std::function<void()> atStart);

    // Makes the window the active one and clicks the top left cell of chunk `number`'s board, as a
    // user gives a board the keys; a failure when the window does not become active or the board
    // does not take the focus.
    testing::AssertionResult FocusBoard(int number);

    // Lets Qt deliver what is queued: layouts, the scroll box's extent, paints, and the end of
    // the scratch folder's emptying, once it has ended.
    static void Settle();

private:
    TempFolder temp_;
    std::unique_ptr<TForm1> form_;
};
