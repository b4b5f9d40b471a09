#pragma once
// The command line of gridscribe-render: which outputs to write, where the chunk files go, and
// the collection to open.

#include "life/EngineChoice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The exit statuses.
constexpr int kExitSuccess = 0;
constexpr int kExitOpenFailed = 1;      // the Open command raised or did not take the collection, or memory ran out
constexpr int kExitUsage = 2;           // a bad command line
constexpr int kExitOutputFailed = 3;    // an output file or folder could not be written
constexpr int kExitBoardsStopped = 4;   // a board could not run the generations asked for
constexpr int kExitScratchBusy = 5;     // another run or window holds the scratch folder
constexpr int kExitTimeLimit = 6;       // the boards were stopped by --time-limit

struct TRenderOptions {
    std::optional<std::string> Json;       // a file, or "-" for standard output
    std::optional<std::string> Png;
    std::optional<std::string> Boards;     // a folder
    std::optional<std::string> Scratch;    // a folder
    // Every board runs this many generations before anything is written.
    std::optional<std::uint64_t> Generations;
    // The engine every two-state board runs on, in place of the automatic choice.
    std::optional<life::Engine> Engine;
    // Running the boards stops after this many seconds, at the generation reached.
    std::optional<double> TimeLimit;
    // The text whose matches in the prose the JSON lists (UTF-8), and whether case counts.
    std::optional<std::string> Find;
    bool MatchCase = false;
    // Every board is identified (what kind of pattern it is) and the JSON says so.
    bool Identify = false;
    // No progress line on standard error.
    bool Quiet = false;
    std::string Collection;
};

struct THelpRequest {};

struct TUsageError {
    std::string Message;
};

using TParsedCommandLine = std::variant<TRenderOptions, THelpRequest, TUsageError>;

// The arguments after the program's name, as bytes. "--" ends the options, so that a collection
// whose name begins with '-' can be given.
TParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The one-line synopsis, and the full text that --help prints.
extern const char* const kUsageLine;
extern const char* const kHelpText;
