#pragma once
// The exporter's progress while the collection opens and while its boards run: one line on
// standard error, rewritten in place, when standard error is a terminal that someone watches.

#include "app/window/OpenProgress.h"
#include "tools/render/RunBoards.h"

#include <memory>

// The progress line of the Open, or nothing when `quiet` or when standard error is not a terminal.
std::unique_ptr<TOpenProgress> TerminalProgress(bool quiet);

// The progress line of the boards' running, or nothing as above.
TRunProgress TerminalRunProgress(bool quiet);
