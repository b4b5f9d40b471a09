#pragma once
// The exporter's progress while the collection opens: one line on standard error, rewritten in
// place, when standard error is a terminal that someone watches.

#include "app/window/OpenProgress.h"

#include <memory>

// The progress line, or nothing when `quiet` or when standard error is not a terminal.
std::unique_ptr<TOpenProgress> TerminalProgress(bool quiet);
