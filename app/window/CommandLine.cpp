#include "app/window/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* const kUsage = "Usage: gridscribe [--help] [--version] [FILE]\n";
const char* const kHelp =
    "Shows a collection of Game of Life patterns: its prose in text boxes, each pattern below\n"
    "its prose as a board of cells.\n"
    "\n"
    "  FILE           the collection to open once the window is shown\n"
    "  -h, --help     print this text and end\n"
    "  -v, --version  print the version and end\n"
    "\n"
    "Qt's standard options are passed on to Qt, among them -style STYLE, -stylesheet FILE,\n"
    "-platform NAME, -platformtheme NAME, -reverse, -display DISPLAY and -geometry GEOMETRY.\n";

// The standard options of Qt's application objects, as Qt's documentation lists them, with one
// dash or two; Qt takes them from the command line when it starts. A value follows as the next
// argument, or for those that allow it after "=".
struct TQtOption {
    const char* Name;
    bool TakesValue;
    bool AllowsEquals;
};
constexpr TQtOption kQtOptions[] = {
    {"platform", true, false},      {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},        {"qwindowgeometry", true, false},    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},  {"session", true, false},            {"display", true, false},
    {"geometry", true, false},      {"style", true, true},               {"stylesheet", true, true},
    {"qmljsdebugger", false, true}, {"reverse", false, false},           {"widgetcount", false, false},
    {"nograb", false, false},       {"dograb", false, false},            {"sync", false, false},
};

// The Qt option that argument `argument` is, if it is one; `joined` says whether it carries its
// value after "=".
const TQtOption* QtOption(const char* argument, bool& joined)
{
    if (argument[0] != '-')
        return nullptr;
    const char* name = argument + (argument[1] == '-' ? 2 : 1);
    for (const TQtOption& option : kQtOptions) {
        const std::size_t length = std::strlen(option.Name);
        if (std::strncmp(name, option.Name, length) != 0)
            continue;
        if (name[length] == '\0' && (option.TakesValue || !option.AllowsEquals)) {
            joined = false;
            return &option;
        }
        if (name[length] == '=' && option.AllowsEquals) {
            joined = true;
            return &option;
        }
    }
    return nullptr;
}

// The arguments that are not options, as the bytes that were given: the parser's own strings
// went through the locale's decoding, which cannot carry every file name.
std::vector<std::string> Operands(const std::vector<char*>& arguments)
{
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!optionsEnded && std::strcmp(arguments[i], "--") == 0)
            optionsEnded = true;
        else if (optionsEnded || arguments[i][0] != '-' || arguments[i][1] == '\0')
            operands.emplace_back(arguments[i]);
    }
    return operands;
}

TViewerCommandLine Fail(const QString& reason)
{
    std::fprintf(stderr, "gridscribe: %s\n%s", reason.toLocal8Bit().constData(), kUsage);
    return {2, std::nullopt};
}

} // namespace

TViewerCommandLine ParseViewerCommandLine(int argc, char** argv)
{
    // Qt's options, and their values, are Qt's; the rest are the viewer's. After "--" every
    // argument is a FILE.
    std::vector<char*> own;
    for (int i = 0; i < argc; ++i) {
        bool joined = false;
        const TQtOption* option = i > 0 ? QtOption(argv[i], joined) : nullptr;
        if (std::strcmp(argv[i], "--") == 0) {
            own.insert(own.end(), argv + i, argv + argc);
            break;
        }
        if (!option) {
            own.push_back(argv[i]);
            continue;
        }
        if (option->TakesValue && !joined && ++i >= argc)
            return Fail(QStringLiteral("Qt's option %1 needs a value").arg(QString::fromLocal8Bit(argv[i - 1])));
    }
    QStringList arguments;
    for (char* argument : own)
        arguments.append(QString::fromLocal8Bit(argument));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"), QString(), QStringLiteral("[FILE]"));
    if (!parser.parse(arguments))
        return Fail(parser.errorText());
    if (parser.isSet(help)) {
        std::printf("%s\n%s", kUsage, kHelp);
        return {0, std::nullopt};
    }
    if (parser.isSet(version)) {
        std::printf("Gridscribe %s\n", GRIDSCRIBE_VERSION);
        return {0, std::nullopt};
    }
    std::vector<std::string> operands = Operands(own);
    if (operands.size() > 1)
        return Fail(QStringLiteral("only one FILE can be opened"));
    if (operands.empty())
        return {};
    return {std::nullopt, std::move(operands.front())};
}
