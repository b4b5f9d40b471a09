#include "tools/render/Options.h"

#include "platform/Utf8.h"

#include <cstdlib>
#include <limits>
#include <utility>

const char* const kUsageLine =
    "usage: gridscribe-render [--json FILE|-] [--png FILE] [--boards DIR] [--scratch DIR]\n"
    "                         [--generations N [--time-limit SECONDS] [--engine tiles|quadtree]]\n"
    "                         [--find TEXT [--match-case]]"
    " [--identify] [--quiet] COLLECTION";

const char* const kHelpText =
    "Opens COLLECTION in Gridscribe's main window, off-screen, and writes what it shows.\n"
    "\n"
    "  --json FILE    the document as JSON: the window, every chunk's prose box and board\n"
    "                 (FILE '-' is standard output)\n"
    "  --png FILE     the whole scroll content as one PNG image\n"
    "  --boards DIR   every board's picture as DIR/N.png for chunk N (made when missing)\n"
    "  --scratch DIR  keep the chunk files in DIR, which must be empty or missing, not in use\n"
    "                 by another run and in a folder other users cannot change, and leave them\n"
    "                 there; without it a private folder gridscribe-render-XXXXXX in the\n"
    "                 temporary folder is used and removed at exit. A run stopped by SIGINT,\n"
    "                 SIGTERM, SIGHUP or SIGPIPE leaves either folder as it found it, and no\n"
    "                 part of an output\n"
    "  --generations N  run every board N generations (0 or more) before anything is written:\n"
    "                 the outputs show generation N, and the JSON gives every board its rule\n"
    "                 (in Golly's canonical text), the engine that ran it, its generation and\n"
    "                 population (exact integers, however large) besides the live cells inside\n"
    "                 its rectangle. A two-state rule runs on the tiles while its pattern is small\n"
    "                 or chaotic and on the quadtree (HashLife) when that is faster, as the\n"
    "                 window runs it; a rule of more states runs on the states' engine\n"
    "  --engine tiles|quadtree  with --generations, run every two-state board on that engine\n"
    "                 alone. The quadtree does not run rules with B0 or on a bounded grid, nor\n"
    "                 rules of more states: such a board runs as without the option, and a note\n"
    "                 on standard error says so\n"
    "  --time-limit SECONDS  with --generations, stop running the boards after SECONDS\n"
    "                 seconds: the board then running shows the generation it reached, and\n"
    "                 the boards after it their start\n"
    "  --find TEXT    add to the JSON a \"matches\" array of every place TEXT is found in the\n"
    "                 prose, one [chunk, line, column] per match in document order (lines of a\n"
    "                 chunk's prose box and columns in characters, both from 1), as the find bar\n"
    "                 finds it: case does not count, in any alphabet; matches may overlap\n"
    "  --match-case   with --find, case counts\n"
    "  --identify     add to every board of the JSON an \"identity\": what its pattern is (empty,\n"
    "                 still life, oscillator, spaceship, dies, settles, gun, puffer or unsettled),\n"
    "                 with its period, displacement and speed, when it settles or dies, its\n"
    "                 bounding box, population range and heat, as they apply\n"
    "  --quiet        print no progress line while the collection opens and the boards run\n"
    "                 (one is printed to standard error when it is a terminal)\n"
    "  --help         print this text\n"
    "\n"
    "A picture may have at most 67,108,864 pixels (8192 x 8192); a larger one is not made. An\n"
    "output is written under a temporary name beside its own and takes its name once it is\n"
    "whole; one that could not be written whole is removed. No two outputs may be one file,\n"
    "and none may be the collection.\n"
    "\n"
    "Exit status: 0 done; 1 the collection could not be opened (the message says why, and the\n"
    "outputs show what was made before the failure), or memory ran out; 2 a bad command line\n"
    "(an output that is the collection, or another output, counts as one); 3 an output could\n"
    "not be written, or a picture would be larger than the limit; 4 a board could not run the\n"
    "generations asked for (its rule cannot be run, or it outgrew its memory; the message says\n"
    "which, and the outputs show the generation it reached); 5 the scratch folder is in use by\n"
    "another run or window; 6 the time limit stopped the boards (the message says where, and\n"
    "the outputs show the generations reached).\n";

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
    {"--find", &TRenderOptions::Find},
};

// A count of generations that the JSON's integers hold.
constexpr std::uint64_t kMostGenerations = std::numeric_limits<std::int64_t>::max();

std::optional<std::uint64_t> GenerationCount(const std::string& text)
{
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::uint64_t count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (count > kMostGenerations)
        return std::nullopt;
    return count;
}

// A time in seconds: a decimal number above 0, such as 30 or 0.5, of at most a year.
std::optional<double> Seconds(const std::string& text)
{
    constexpr double kMostSeconds = 366.0 * 24 * 3600;
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(seconds > 0) || seconds > kMostSeconds)
        return std::nullopt;
    return seconds;
}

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
        if (argument == "--quiet") {
            options.Quiet = true;
            continue;
        }
        if (argument == "--generations") {
            if (i + 1 == arguments.size())
                return TUsageError{argument + " needs a value"};
            if (options.Generations)
                return TUsageError{argument + " is given twice"};
            options.Generations = GenerationCount(arguments[++i]);
            if (!options.Generations)
                return TUsageError{argument + " needs a whole number of generations from 0 to " + std::to_string(kMostGenerations)
                                   + ", not '" + arguments[i] + "'"};
            continue;
        }
        if (argument == "--engine") {
            if (i + 1 == arguments.size())
                return TUsageError{argument + " needs a value"};
            if (options.Engine)
                return TUsageError{argument + " is given twice"};
            const std::string& name = arguments[++i];
            if (name == "tiles")
                options.Engine = life::Engine::Tiles;
            else if (name == "quadtree")
                options.Engine = life::Engine::Quadtree;
            else
                return TUsageError{argument + " needs tiles or quadtree, not '" + name + "'"};
            continue;
        }
        if (argument == "--time-limit") {
            if (i + 1 == arguments.size())
                return TUsageError{argument + " needs a value"};
            if (options.TimeLimit)
                return TUsageError{argument + " is given twice"};
            options.TimeLimit = Seconds(arguments[++i]);
            if (!options.TimeLimit)
                return TUsageError{argument + " needs a number of seconds above 0, not '" + arguments[i] + "'"};
            continue;
        }
        if (argument == "--match-case") {
            options.MatchCase = true;
            continue;
        }
        if (argument == "--identify") {
            options.Identify = true;
            continue;
        }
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
    if (options.Find) {
        TUtf8Check check;
        check.Feed(*options.Find);
        if (!check.Valid())
            return TUsageError{"--find needs its text in UTF-8"};
        if (options.Find->find_first_of("\r\n") != std::string::npos)
            return TUsageError{"--find needs text of one line: a match never spans two"};
        if (!options.Json)
            return TUsageError{"--find needs --json, where its matches go"};
    } else if (options.MatchCase) {
        return TUsageError{"--match-case needs --find"};
    }
    if (options.Identify && !options.Json)
        return TUsageError{"--identify needs --json, where the identities go"};
    if (options.TimeLimit && !options.Generations)
        return TUsageError{"--time-limit needs --generations, whose running it limits"};
    if (options.Engine && !options.Generations)
        return TUsageError{"--engine needs --generations, whose running it chooses the engine of"};
    if (collections.empty())
        return TUsageError{"no collection given"};
    if (collections.size() > 1)
        return TUsageError{"more than one collection given"};
    if (collections.front().empty())
        return TUsageError{"the collection's name is empty"};
    options.Collection = std::move(collections.front());
    return options;
}
