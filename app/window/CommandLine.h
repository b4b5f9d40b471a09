#pragma once
// The viewer's command line: gridscribe [--help] [--version] [FILE], and Qt's standard options
// (-style, -platform, ...), which are left in place for Qt's application object to take.

#include <optional>
#include <string>

struct TViewerCommandLine {
    // Set when the program is to end at once with this status: after --help or --version (0,
    // printed to standard output) or after a bad command line (2, the usage on standard error).
    std::optional<int> ExitStatus;
    // The collection to open once the window is shown, in the file system's own bytes.
    std::optional<std::string> FileName;
};

// Reads the arguments (argv[0] is the program) and prints what --help, --version or a bad
// command line call for. Needs no display and no Qt application object.
TViewerCommandLine ParseViewerCommandLine(int argc, char** argv);
