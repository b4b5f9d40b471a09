#pragma once
// Opens a collection in the main window through the window's own open routine, inside the
// command wrapper, as the menu, the command line and a dropped file do.

#include <QString>

#include <optional>
#include <string>

class TForm1;

// The message the open raised; nothing when the collection was opened. Every message the window
// shows goes to standard error as well.
std::optional<QString> OpenCollection(TForm1& form, const std::string& collection);
