#pragma once
// TForm1: the main window. A raised panel fills the area below the menu and holds the scroll box
// in which the Open command stacks the views of a document.

#include "app/window/StackMeasures.h"
#include "document/ChunkBytes.h"
#include "platform/OpenDialog.h"
#include "platform/ScrollBox.h"

#include <QAction>
#include <QFrame>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TBoardIdentifier;
class QDialog;
class QPainter;
class TDocumentFind;
class TEmptyingStatus;
class TViewsGoing;
class TLivingBoard;
class TFindBar;
class TMemo;

class TOpenProgress;
struct TProse;
struct TScratchClaim;
struct TReflow;
struct TViewAnchor;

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
    QMenu* OpenRecent1;
    QAction* saveBoard1;
    QAction* close1;
    std::unique_ptr<TOpenDialog> OpenDialog1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* find1;
    QAction* findNext1;
    QAction* findPrevious1;
    QAction* goToBoard1;
    // Window keys without a menu item: from board to board.
    QAction* nextBoard1;
    QAction* previousBoard1;
    TFindBar* FindBar1;
    QMenu* View1;
    QAction* zoomIn1;
    QAction* zoomOut1;
    QAction* actualSize1;
    QAction* patternCaptions1;
    QMenu* Help1;
    QAction* keys1;
    QAction* about1;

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
    void patternCaptions1Click(QObject* Sender);
    void saveBoard1Click(QObject* Sender);
    void goToBoard1Click(QObject* Sender);
    void keys1Click(QObject* Sender);
    void about1Click(QObject* Sender);

    // The cell size every board of the document is drawn at: from 1 to 32 pixels, and 7, the
    // size Open makes, at actual size.
    static constexpr int kActualCellSize = 7;
    int ZoomedCellSize() const { return FZoomedCellSize; }
    // Draws every board at `cellSize` (kept within 1 to 32), centres the boards again and lays
    // the stack out again, keeping the chunk at the top of the view where it is. The boards near
    // the view are zoomed at once, each of the others when the scroll box next places it.
    void Zoom(int cellSize);
    // Lays the stack out again after boards changed their size, keeping the chunk at the top of
    // the view where it is. Invokable by name, so that a board whose stage changed size asks its
    // window for it without depending on the window's class.
    Q_INVOKABLE void LayOutKeepingPlace();
    // Whether every board has a caption line under it that says what its pattern is (View,
    // Pattern Captions): its name when the collection gives one, and what it has been identified
    // as, or that it is being identified. Off at start. Shown, the captions have the boards
    // identified in the background; the stack is laid out again around them, keeping the chunk
    // at the top of the view where it is.
    bool PatternCaptions() const { return FPatternCaptions; }
    void SetPatternCaptions(bool shown);
    // Whether the captions' choice is kept in Gridscribe's settings: taken from them now and
    // written to them at every change; off unless the viewer turns it on.
    void SetKeepPatternCaptions(bool keep);
    // The caption under chunk `number`'s board as it shows now: empty for none.
    QString CaptionOf(int number) const;
    // Closes the find bar and ends the search.
    void CloseFindBar();
    TDocumentFind& Find() const { return *FFind; }

    // Opens the collection at `fileName` (the file system's own bytes): closes the document shown,
    // if any, cuts the collection into chunk files and stacks its prose boxes and boards. The menu
    // command, the command line, a dropped file and the exporter all open a collection here.
    void OpenCollection(const std::string& fileName);
    // Whether every Open has its boards identified in the background: the viewer's choice; the
    // exporter identifies when asked, and tests say when they want it.
    bool IdentifyInBackground = false;
    TBoardIdentifier& Identifier() const { return *FIdentifier; }
    // The board Save Board As saves: the one with the keyboard focus, else the first in view.
    TLivingBoard* BoardToSave() const;
    // Go to Board: brings the board that `answer` names (a chunk's number, or the name its
    // pattern's "#N" line gives, whatever its case, whole or in part) to the top of the view and
    // gives it the focus; false, after a message, when no board answers to it.
    bool GoToBoard(const QString& answer);

    // Whether an Open puts its collection first in File, Open Recent (and in Gridscribe's
    // settings); off unless the viewer turns it on.
    void SetRememberRecentFiles(bool remember);
    // Fills File, Open Recent from the settings, as it does whenever it opens.
    void UpdateRecentMenu();

    // The most bytes of the chunk files an Open keeps from its split to make the chunks from;
    // the chunk files beyond them are read back. A test that needs the files read sets 0.
    std::size_t KeptChunkBytes = TChunkBytes::kMostKept;

    // Makes what shows an Open's progress; the viewer's shows a dialog with Cancel.
    std::function<std::unique_ptr<TOpenProgress>()> OpenProgress;

    // Lays the stack out again for the window's present width, as a settled resize does: the
    // prose boxes wrapped at the new width and the boards centred on it, the chunk at the top of
    // the view kept there. The boxes in view are done at once, the rest from the event loop in
    // slices; ReflowPending says whether any is left, FinishReflow does it all now.
    void Reflow();
    bool ReflowPending() const;
    void FinishReflow();

    // The form's outer size as the layout counts it: the area below the menu bar with the
    // designed frame around it (8 pixels across, 46 down with the title bar and the menu).
    int Width() const;
    int Height() const;


protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The layout: places chunk `number`'s prose box (its board) from content row `top` in the
    // chunk's record and gives the top of what follows, at the control's own size or at the one
    // given. LayOutStack places the whole stack again, the prose boxes at the sizes their
    // records hold and the boards at their sizes at the document's cell size, and puts every
    // control where its record says; for a reflow, the prose boxes at the sizes `reflowedProse`
    // gives and the boards at the sizes their records hold. The widgets of parked controls are left where
    // they are: the scroll box places each when it comes near the view (and the reflow moves
    // them a slice at a time).
    std::int64_t PlaceProse(int number, std::int64_t top);
    std::int64_t PlaceProse(int number, std::int64_t top, TProseSize size);
    std::int64_t PlaceBoard(int number, std::int64_t top);
    std::int64_t PlaceBoard(int number, std::int64_t top, int width, std::int64_t height);
    // A prose-styled box holding the lines of a chunk file, as read.
    TMemo* MakeTextBox(const TProse& prose);
    void LayOutStack(const std::function<TProseSize(int)>& reflowedProse = {});

private:
    // Runs the Close command when a document is shown, or when an Open that failed part-way left
    // views behind.
    void CloseShownDocument();
    // The Open's work once the scratch folder is claimed: the split of the checked collection
    // into the claimed folder, and the views of its chunks, made from the chunk files read
    // through the folder's descriptor.
    // Gives the messages the Open has for the user once it is done.
    QStringList MakeDocument(const std::string& fileName, TScratchClaim& claim, TOpenProgress* progress);
    // Brings the next board (+1) or the previous one (-1) of a size above 0 to the top of the view.
    void StepBoard(int direction);
    // Draws a board the scroll box is placing at the document's cell size, should it have been
    // parked through a zoom.
    void ZoomPlacedBoard(QWidget* control);
    // The size chunk `number`'s board is placed at, at the document's cell size.
    QSize BoardSize(int number);
    // Lays the stack out again at the document's cell size, keeping the chunk at the top of the
    // view where it is, from what BoardSize knows of the boards.
    void LayOutZoomedKeepingPlace();

    void SetUpRecentFiles();
    void SetUpCaptions();
    void PaintCaptions(QPainter& painter, std::int64_t origin, std::int64_t top, std::int64_t bottom) const;
    void RememberOpened(const std::string& fileName);
    void SetUpReflow();
    // The stack has just been laid out for the window's present width; no reflow is under way.
    void ReflowLaidOut();
    void StopReflow();
    int WrapForReflow(int number);
    void PlaceReflowed(const TViewAnchor& anchor);
    void ReflowSlice(std::chrono::steady_clock::time_point deadline);

    QPointer<QDialog> FKeysWindow;
    std::unique_ptr<TDocumentFind> FFind;
    TBoardIdentifier* FIdentifier;   // a child of the window
    TEmptyingStatus* FEmptying;      // a child of the window
    TViewsGoing* FViewsGoing;        // a child of the window
    std::unique_ptr<TReflow> FReflow;
    int FZoomedCellSize = kActualCellSize;
    // What BoardSize knows of every board placed: the cells it holds, or that it keeps the size
    // of its view.
    struct TBoardCells {
        bool Known = false;
        bool Zoomed = false;
        int Columns = 0;
        int Rows = 0;
    };
    std::vector<TBoardCells> FBoardCells;
    bool FRememberRecentFiles = false;
    bool FPatternCaptions = false;
    bool FKeepPatternCaptions = false;
};

// The window's commands, each with its menu, its caption and its keys: the one table that the
// menus, the window's keys and the list of keys (Help, Keys) are made from (WindowCommands.cpp).
struct TWindowCommand {
    // The menu that shows the command; null for a key of the window without a menu item.
    QMenu* TForm1::*Menu;
    // The window's field that holds the command's action.
    QAction* TForm1::*Action;
    // The caption, with its accelerator.
    QString Caption;
    // The command's keys: the desktop's standard keys for it, less any that another command
    // names below; `Usual` when the desktop names none; and `Also` besides, always.
    QKeySequence::StandardKey Standard;
    QList<QKeySequence> Usual;
    QList<QKeySequence> Also;
    void (TForm1::*Run)(QObject* Sender);
    // A separator stands in the menu before the command.
    bool AfterSeparator = false;
    // The command turns something on and off, and its menu item shows a check mark while it is on.
    bool Checkable = false;
};

const std::vector<TWindowCommand>& WindowCommands();

// The keys the table gives `command` on this desktop.
QList<QKeySequence> KeysOf(const TWindowCommand& command);

// The caption as a list shows it: without its accelerator and its ellipsis.
QString PlainCaption(QString caption);
