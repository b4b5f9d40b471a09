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
    "  -v, --version  print the version and end\n";

// The arguments that are not options, as the bytes that were given: the parser's own strings
// went through the locale's decoding, which cannot carry every file name.
std::vector<std::string> Operands(int argc, char** argv)
{
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        if (!optionsEnded && std::strcmp(argv[i], "--") == 0)
            optionsEnded = true;
        else if (optionsEnded || argv[i][0] != '-' || argv[i][1] == '\0')
            operands.emplace_back(argv[i]);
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
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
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
    std::vector<std::string> operands = Operands(argc, argv);
    if (operands.size() > 1)
        return Fail(QStringLiteral("only one FILE can be opened"));
    if (operands.empty())
        return {};
    return {std::nullopt, std::move(operands.front())};
}
