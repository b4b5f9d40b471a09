#pragma once
// Every key of the window, the document, the find bar and a board, with what it does: made from
// the command tables that the keys themselves are made from, so that the list cannot drift from
// them. Help, Keys shows it.

#include <QString>

#include <vector>

class TForm1;

struct TKeyRow {
    QString Group;
    // The keys as the desktop names them, separated by commas.
    QString Keys;
    QString What;
};

// The rows in groups: the window's commands with the keys their actions have, then the
// document's keys, the find bar's and a board's. Keys that do the same within a group share a row.
std::vector<TKeyRow> KeyRows(const TForm1& form);
