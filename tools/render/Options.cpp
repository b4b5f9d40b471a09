#include "tools/render/Options.h"

#include <utility>

const char* const kUsageLine =
    "usage: gridscribe-render [--json FILE|-] [--png FILE] [--boards DIR] [--scratch DIR] COLLECTION";

const char* const kHelpText =
    "Opens COLLECTION in Gridscribe's main window, off-screen, and writes what it shows.\n"
    "\n"
    "  --json FILE    the document as JSON: the window, every chunk's prose box and board\n"
    "                 (FILE '-' is standard output)\n"
    "  --png FILE     the whole scroll content as one PNG image\n"
    "  --boards DIR   every board's picture as DIR/N.png for chunk N (made when missing)\n"
    "  --scratch DIR  keep the chunk files in DIR, which must be empty or missing and not in\n"
    "                 use by another run, and leave them there; without it a private folder is\n"
    "                 used and removed at exit. A run stopped by SIGINT, SIGTERM or SIGHUP\n"
    "                 leaves either folder as it found it\n"
    "  --help         print this text\n"
    "\n"
    "Exit status: 0 done; 1 the collection could not be opened (the message says why, and the\n"
    "outputs show what was made before the failure); 2 a bad command line (an output that is\n"
    "the collection itself counts as one); 3 an output could not be written.\n";

namespace {

struct TValueOption {
    const char* Name;
    std::optional<std::string> TRenderOptions::*Field;
};

constexpr TValueOption kValueOptions[] = {
    {"--json", &TRenderOptions::Json},
    {"--png", &TRenderOptions::Png},
    {"--boards", &TRenderOptions::Boards},
    {"--scratch", &TRenderOptions::Scratch},
};

const TValueOption* FindValueOption(const std::string& argument)
{
    for (const TValueOption& option : kValueOptions)
        if (argument == option.Name)
            return &option;
    return nullptr;
}

} // namespace

TParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    TRenderOptions options;
    std::vector<std::string> collections;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            collections.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h")
            return THelpRequest{};
        const TValueOption* option = FindValueOption(argument);
        if (!option)
            return TUsageError{"unknown option " + argument};
        if (i + 1 == arguments.size())
            return TUsageError{argument + " needs a value"};
        std::optional<std::string>& field = options.*(option->Field);
        if (field)
            return TUsageError{argument + " is given twice"};
        field = arguments[++i];
        if (field->empty())
            return TUsageError{argument + " needs a value"};
    }
    if (collections.empty())
        return TUsageError{"no collection given"};
    if (collections.size() > 1)
        return TUsageError{"more than one collection given"};
    if (collections.front().empty())
        return TUsageError{"the collection's name is empty"};
    options.Collection = std::move(collections.front());
    return options;
}
