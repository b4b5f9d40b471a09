#pragma once
// The window's commands, each with its menu, its caption and its keys: the one table that the
// menus, the window's keys and the list of keys (Help, Keys) are made from.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QObject;
class TForm1;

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
};

const std::vector<TWindowCommand>& WindowCommands();

// The keys the table gives `command` on this desktop.
QList<QKeySequence> KeysOf(const TWindowCommand& command);

// The caption as a list shows it: without its accelerator and its ellipsis.
QString PlainCaption(QString caption);
