#pragma once
// TForm1: the main window. A raised panel fills the area below the menu and holds the scroll box
// in which the Open command stacks the views of a document.

#include "platform/OpenDialog.h"
#include "platform/ScrollBox.h"

#include <QAction>
#include <QFrame>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class TDocumentFind;
class TFindBar;
class TMemo;

class TOpenProgress;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    QFrame* Panel1;
    TScrollBox* ScrollBox1;
    QMenuBar* MainMenu1;
    QMenu* File1;
    QAction* open1;
    QAction* close1;
    std::unique_ptr<TOpenDialog> OpenDialog1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* find1;
    QAction* findNext1;
    QAction* findPrevious1;
    // Window keys without a menu item: from board to board.
    QAction* nextBoard1;
    QAction* previousBoard1;
    TFindBar* FindBar1;
    QMenu* View1;
    QAction* zoomIn1;
    QAction* zoomOut1;
    QAction* actualSize1;

    // The window's caption while no document is shown; a shown one puts its file's name before it.
    static inline const QString kCaption = QStringLiteral("Gridscribe");

    void open1Click(QObject* Sender);
    void FormCreate(QObject* Sender);
    void close1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);
    void FormClose(QObject* Sender);
    void find1Click(QObject* Sender);
    void findNext1Click(QObject* Sender);
    void findPrevious1Click(QObject* Sender);
    void nextBoard1Click(QObject* Sender);
    void previousBoard1Click(QObject* Sender);
    void zoomIn1Click(QObject* Sender);
    void zoomOut1Click(QObject* Sender);
    void actualSize1Click(QObject* Sender);

    // The cell size every board of the document is drawn at: from 1 to 32 pixels, and 7, the
    // size Open makes, at actual size.
    static constexpr int kActualCellSize = 7;
    int ZoomedCellSize() const { return FZoomedCellSize; }
    // Draws every board at `cellSize` (kept within 1 to 32), centres the boards again and lays
    // the stack out again, keeping the chunk at the top of the view where it is.
    void Zoom(int cellSize);
    // Closes the find bar and ends the search.
    void CloseFindBar();
    TDocumentFind& Find() const { return *FFind; }

    // Opens the collection at `fileName` (the file system's own bytes): closes the document shown,
    // if any, cuts the collection into chunk files and stacks its prose boxes and boards. The menu
    // command, the command line, a dropped file and the exporter all open a collection here.
    void OpenCollection(const std::string& fileName);
    // Makes what shows an Open's progress; the viewer's shows a dialog with Cancel.
    std::function<std::unique_ptr<TOpenProgress>()> OpenProgress;

    // The form's outer size as the layout counts it: the area below the menu bar with the
    // designed frame around it (8 pixels across, 46 down with the title bar and the menu).
    int Width() const;
    int Height() const;

    // The chunks whose prose box or board is in view, first and last (none when first > last).
    std::pair<int, int> ChunksInView() const;
    // Scrolls so that `area` of a chunk (its top measured from the top of the chunk's prose box)
    // is in view: at the top of the view, or, when it is not in view already, a third of the way
    // down with what leads up to it above.
    enum class TViewPlace { Top, Nearest };
    void ScrollIntoView(int chunk, const TPlace& area, TViewPlace place);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The layout: places chunk `number`'s prose box (its board) from content row `top` in the
    // chunk's record and gives the top of what follows; LayOutStack places the whole stack again
    // and puts every control where its record says.
    std::int64_t PlaceProse(int number, std::int64_t top);
    std::int64_t PlaceBoard(int number, std::int64_t top);
    // A prose-styled box holding the lines of a chunk file.
    TMemo* MakeTextBox(const std::string& fileName);
    void LayOutStack();

private:
    // Runs the Close command when a document is shown, or when an Open that failed part-way left
    // views behind.
    void CloseShownDocument();
    // Brings the next board (+1) or the previous one (-1) of a size above 0 to the top of the view.
    void StepBoard(int direction);

    std::unique_ptr<TDocumentFind> FFind;
    int FZoomedCellSize = kActualCellSize;
};
