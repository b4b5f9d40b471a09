#pragma once
// The scratch folder's emptying after a Close or at exit, as the window shows it: a line in the
// window's status bar, with the count of files deleted, while it takes long; the messages it
// leaves once it has ended; and the waits of an Open and of the exit for its end.

#include "document/ScratchEmptying.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QMainWindow;
class QStatusBar;
class TOpenProgress;

class TEmptyingStatus final : public QObject {
public:
    explicit TEmptyingStatus(QMainWindow& window);
    // Waits for the emptying to end: the folder is empty before the window goes.
    ~TEmptyingStatus() override;

    // Starts emptying the scratch folder in the background (see TScratchEmptying::Start) and
    // shows at once what the start has to say. Once it has ended, the open collection met in the
    // folder is said, and so are the entries that stay when `sayKept` is set.
    void Start(const std::optional<TFileIdentity>& collection, bool sayKept);
    // Waits for an emptying under way to end, telling `progress` (if any) how far it has come,
    // and then says what it left; false when the user stopped the wait.
    bool WaitForEnd(TOpenProgress* progress);

private:
    // Collects the outcome of an emptying that has ended, takes the line down and says what stays.
    void Ended();
    void ShowLine();

    QMainWindow& FWindow;
    QTimer FLineTimer;
    QPointer<QStatusBar> FLine;
    bool FSayKept = true;
};
