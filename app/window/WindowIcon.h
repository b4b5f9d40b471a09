#pragma once
// The picture of the main window and of the program: a glider on a board.

#include <QIcon>

QIcon WindowIcon();
