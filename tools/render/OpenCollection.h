#pragma once
// Runs the main window's real Open command on a collection, the file dialog answered with its
// name, as a user would choose it.

#include <QString>

#include <optional>
#include <string>

class TForm1;

// The message the Open command raised, or why the dialog would not take the name; nothing when
// the collection was opened. Every message the window shows goes to standard error as well.
std::optional<QString> OpenCollection(TForm1& form, const std::string& collection);
