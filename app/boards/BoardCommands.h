#pragma once
// The board's commands, each with its keys and its menu caption: the one table that the board's
// key handling, its menu and any list of the keys are made from.

#include <QKeyCombination>
#include <QString>

#include <functional>
#include <vector>

class TLivingBoard;

// Where the board's menu shows a command: in the menu itself, or in its View or Speed submenu.
enum class TBoardMenu { Main, View, Speed };

struct TBoardCommand {
    // The menu's caption, with its accelerator; a command whose caption follows the board's state
    // (Run or Pause) gives both, the second for a running board.
    QString Caption;
    QString RunningCaption;
    // The keys that give the command while the board has the focus; the menu shows the first.
    std::vector<QKeyCombination> Keys;
    std::function<void(TLivingBoard&)> Run;
    // A separator stands in the menu before the command.
    bool AfterSeparator = false;
    TBoardMenu Menu = TBoardMenu::Main;
    // For a command that turns something on or off: whether it is on, which the menu shows.
    std::function<bool(const TLivingBoard&)> Checked = nullptr;
    // The menu shows the command; a key alone otherwise.
    bool InMenu = true;
};

const std::vector<TBoardCommand>& BoardCommands();
