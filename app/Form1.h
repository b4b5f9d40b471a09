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

#include <memory>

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

    // The window's caption while no document is shown; a shown one puts its file's name before it.
    static inline const QString kCaption = QStringLiteral("Gridscribe");

    void open1Click(QObject* Sender);
    void FormCreate(QObject* Sender);
    void close1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);
    void FormClose(QObject* Sender);

    // Opens the collection at `fileName` (the file system's own bytes): closes the document shown,
    // if any, cuts the collection into chunk files and stacks its prose boxes and boards. The menu
    // command, the command line, a dropped file and the exporter all open a collection here.
    void OpenCollection(const std::string& fileName);

    // The form's outer size as the layout counts it: the area below the menu bar with the
    // designed frame around it (8 pixels across, 46 down with the title bar and the menu).
    int Width() const;
    int Height() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs the Close command when a document is shown, or when an Open that failed part-way left
    // views behind.
    void CloseShownDocument();
};
