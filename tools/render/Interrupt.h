#pragma once
// An exporter stopped by a signal (Ctrl+C, kill, a closed terminal) or by a fatal error leaves no
// chunk files behind.

#include <string>

// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE (a reader of the output that went away) first
// empty `folder` (and remove it when `removeFolder`) and remove the output being written, then
// end the program as the signal would have. Call once, from the main thread.
void EmptyOnInterrupt(const std::string& folder, bool removeFolder);

// The output written at the moment, under the temporary name `name` in the folder held by
// `folder`, which a signal removes; OutputDone() once it has its own name or is gone. One output
// is written at a time, on the main thread.
void WritingOutput(int folder, const std::string& name);
void OutputDone();

// Leaves that folder as a signal would and ends the program at once with `status`, for a failure
// after which nothing else can run, such as Qt's fatal errors.
[[noreturn]] void EmptyAndExit(int status);
