#pragma once
// An exporter stopped by a signal (Ctrl+C, kill, a closed terminal) leaves no chunk files behind.

#include <string>

// From now on SIGINT, SIGTERM and SIGHUP first empty `folder` (and remove it when `removeFolder`),
// then end the program as the signal would have. Call once, from the main thread.
void EmptyOnInterrupt(const std::string& folder, bool removeFolder);
