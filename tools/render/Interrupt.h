#pragma once
// An exporter stopped by a signal (Ctrl+C, kill, a closed terminal) or by a fatal error leaves no
// chunk files behind.

#include <string>

// From now on SIGINT, SIGTERM and SIGHUP first empty `folder` (and remove it when `removeFolder`),
// then end the program as the signal would have. Call once, from the main thread.
void EmptyOnInterrupt(const std::string& folder, bool removeFolder);

// Leaves that folder as a signal would and ends the program at once with `status`, for a failure
// after which nothing else can run, such as Qt's fatal errors.
[[noreturn]] void EmptyAndExit(int status);
