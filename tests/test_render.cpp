// gridscribe-render, run as the built program: its exit statuses and messages, the JSON of a small
// collection worked out by hand, board pictures equal to the bitmaps of the viewer's own views,
// the whole scroll content as one picture, and runs side by side.

#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/ScratchFolderGuard.h"
#include "life/Rule.h"
#include "support/FormFixture.h"
#include "support/ReferenceLife.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct TRun {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

QStringList Arguments(std::initializer_list<std::string> arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(QString::fromStdString(argument));
    return list;
}

void Start(QProcess& process, const QStringList& arguments, const QProcessEnvironment& environment)
{
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(GRIDSCRIBE_RENDER), arguments);
}

TRun Finish(QProcess& process)
{
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TRun Render(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    Start(process, arguments, environment);
    return Finish(process);
}

QJsonDocument Json(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << "\n" << bytes.toStdString();
    return document;
}

// Chunk 1: one prose line over an RLE glider (7 x 5 cells, 49 x 35 pixels);
// chunk 2: two prose lines over a Life 1.05 blinker of three lines (5 x 6 cells, 35 x 42 pixels);
// chunk 3: one prose line over a pattern line in neither notation (no board; the line shown as text);
// chunk 4: one prose line and no pattern at all.
const char* const kSample =
    "A glider\r\n"
    "bo$2bo$3o!\r\n"
    "Then a blinker\r\n"
    "\r\n"
    "  written as a picture\r\n"
    ".*.\r\n.*.\r\n.*.\r\n"
    "Three capitals O make no board\r\n"
    "OOO\r\n"
    "The end\r\n";

// Tops: memo 1 at 3 (14 high), board 1 at 3 + 14 + 2 = 19, memo 2 at 19 + 35 + 30 = 84 (28 high),
// board 2 at 114, memo 3 at 114 + 42 + 30 = 186, board 3 at 202 with the text of its pattern
// line below it (14 high), memo 4 at 202 + 0 + 14 + 30 = 246, board 4 at 262. Boards are centred on half the window's width, 295: 295 - 24 = 271 and
// 295 - 17 = 278; empty views keep the new view's board of 320 x 240 cells.
const char* const kSampleJson = R"({
  "window": {"width": 591, "height": 553},
  "scrollBox": {"width": 581, "height": 505},
  "chunkCount": 4,
  "closeEnabled": true,
  "error": null,
  "chunks": [
    {"number": 1,
     "prose": {"left": 10, "top": 3, "width": 541, "height": 14, "lineCount": 1},
     "format": "rle",
     "board": {"left": 271, "top": 19, "width": 49, "height": 35,
               "boardWidth": 7, "boardHeight": 5, "cellSize": 7,
               "live": [[2, 1], [3, 2], [1, 3], [2, 3], [3, 3]]}},
    {"number": 2,
     "prose": {"left": 10, "top": 84, "width": 541, "height": 28, "lineCount": 2},
     "format": "life105",
     "board": {"left": 278, "top": 114, "width": 35, "height": 42,
               "boardWidth": 5, "boardHeight": 6, "cellSize": 7,
               "live": [[2, 1], [2, 2], [2, 3]]}},
    {"number": 3,
     "prose": {"left": 10, "top": 186, "width": 541, "height": 14, "lineCount": 1},
     "format": "none",
     "board": {"left": 295, "top": 202, "width": 0, "height": 0,
               "boardWidth": 320, "boardHeight": 240, "cellSize": 7, "live": []},
     "patternText": {"left": 10, "top": 202, "width": 541, "height": 14, "lineCount": 1}},
    {"number": 4,
     "prose": {"left": 10, "top": 246, "width": 541, "height": 14, "lineCount": 1},
     "format": "absent",
     "board": {"left": 295, "top": 262, "width": 0, "height": 0,
               "boardWidth": 320, "boardHeight": 240, "cellSize": 7, "live": []}}
  ]
})";

TEST(Render, SampleCollectionGivesTheDocumentWorkedOutByHand)
{
    TempFolder folder;
    const std::string collection = folder.Write("sample.txt", kSample);
    const TRun toStdout = Render(Arguments({"--json", "-", collection}));
    const TRun toFile = Render(Arguments({"--json", folder / "sample.json", collection}));
    const TRun quiet = Render(Arguments({"--quiet", "--json", "-", collection}));

    EXPECT_EQ(toStdout.Status, 0) << toStdout.Err.toStdString();
    EXPECT_EQ(toStdout.Err, "");
    EXPECT_EQ(Json(toStdout.Out), Json(kSampleJson)) << toStdout.Out.toStdString();
    EXPECT_EQ(toFile.Status, 0) << toFile.Err.toStdString();
    EXPECT_EQ(toFile.Out, "");
    EXPECT_EQ(ReadBytes(folder / "sample.json"), toStdout.Out.toStdString());
    EXPECT_EQ(quiet.Status, 0);
    EXPECT_EQ(quiet.Out, toStdout.Out);
    EXPECT_EQ(quiet.Err, "");
}

TEST(Render, MissingCollectionFailsWithAMessageNamingIt)
{
    TempFolder folder;
    const std::string missing = folder / "no such collection.txt";
    const TRun run = Render(Arguments({"--json", "-", "--png", folder / "out.png", missing}));

    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains(QByteArray::fromStdString(missing))) << run.Err.toStdString();
    const QJsonObject document = Json(run.Out).object();
    EXPECT_TRUE(document["error"].toString().contains(QString::fromStdString(missing)));
    EXPECT_EQ(document["chunkCount"], 0);
    EXPECT_EQ(document["closeEnabled"], false);
    EXPECT_EQ(document["chunks"], QJsonArray());
    EXPECT_FALSE(fs::exists(folder / "out.png"));   // nothing was made to draw
}

TEST(Render, ExitStatusesAndMessages)
{
    TempFolder folder;
    const std::string collection = folder.Write("c.txt", "Words\r\nbo$2bo$3o!\r\n");
    fs::create_directory(folder / "full");
    folder.Write("full/left over.txt", "");
    fs::create_directory(folder / "folder");
    fs::create_symlink(collection, folder / "link.txt");
    fs::create_directory(folder / "pictures");
    const std::string picture = folder.Write("pictures/1.png", "Words\r\nbo$2bo$3o!\r\n");
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        const char* message;   // in standard error (standard output for --help)
    };
    const Case cases[] = {
        {"help", Arguments({"--help"}), 0, "usage: gridscribe-render [--json FILE|-]"},
        {"help among other arguments", Arguments({"--png", "x.png", "--help", collection}), 0, "usage:"},
        {"nothing", {}, 2, "usage:"},
        {"unknown option", Arguments({"--frame", collection}), 2, "unknown option --frame"},
        {"option without value", Arguments({collection, "--json"}), 2, "--json needs a value"},
        {"option given twice", Arguments({"--png", "a.png", "--png", "b.png", collection}), 2, "--png is given twice"},
        {"two collections", Arguments({collection, collection}), 2, "more than one collection"},
        {"empty collection name", Arguments({""}), 2, "usage:"},
        {"scratch folder not empty", Arguments({"--scratch", folder / "full", collection}), 2, "is not empty"},
        {"scratch folder is a file", Arguments({"--scratch", collection, collection}), 2, "is not a folder"},
        {"collection is a folder", Arguments({folder / "folder"}), 1, "Is a directory"},
        {"JSON over the collection", Arguments({"--json", collection, collection}), 2, "is the collection"},
        {"picture over the collection by another name", Arguments({"--png", folder / "link.txt", collection}), 2,
         "is the collection"},
        {"boards over the collection", Arguments({"--boards", folder / "pictures", picture}), 2,
         "writes a board's picture that is the collection"},
        {"JSON and picture one file", Arguments({"--json", folder / "x", "--png", folder / "./x", collection}), 2,
         "are one file"},
        {"JSON among the board pictures", Arguments({"--json", folder / "b/1.png", "--boards", folder / "b", collection}),
         2, "share a file"},
        {"picture among the board pictures of a folder not made yet",
         Arguments({"--png", folder / "new/2.png", "--boards", folder / "new", collection}), 2, "share a file"},
        {"output cannot be written", Arguments({"--png", folder / "none/x.png", collection}), 3, "cannot write"},
        {"boards folder cannot be made", Arguments({"--boards", folder / "none/boards", collection}), 3,
         "cannot make the folder"},
        {"generations without a count", Arguments({collection, "--generations"}), 2, "--generations needs a value"},
        {"negative generations", Arguments({"--generations", "-1", collection}), 2, "not '-1'"},
        {"generations not a number", Arguments({"--generations", "ten", collection}), 2, "not 'ten'"},
        {"generations past the JSON's integers", Arguments({"--generations", "9223372036854775808", collection}), 2,
         "needs a whole number"},
        {"generations given twice", Arguments({"--generations", "1", "--generations", "1", collection}), 2,
         "--generations is given twice"},
        {"time limit without generations", Arguments({"--time-limit", "1", collection}), 2,
         "--time-limit needs --generations"},
        {"time limit not a number", Arguments({"--generations", "1", "--time-limit", "soon", collection}), 2,
         "not 'soon'"},
        {"time limit of nothing", Arguments({"--generations", "1", "--time-limit", "0", collection}), 2, "above 0"},
        {"engine without generations", Arguments({"--engine", "tiles", collection}), 2, "--engine needs --generations"},
        {"engine of another name", Arguments({"--generations", "1", "--engine", "hashlife", collection}), 2,
         "--engine needs tiles or quadtree, not 'hashlife'"},
        {"engine given twice", Arguments({"--generations", "1", "--engine", "tiles", "--engine", "tiles", collection}), 2,
         "--engine is given twice"},
        {"a rule table", Arguments({"--generations", "1", folder.Write("wire.txt", "x = 3, y = 1, rule = WireWorld\r\nABC!\r\n")}),
         4, "chunk 1: The rule \"WireWorld\" names a rule table or a rule of another kind, which is not run here"},
        {"find without JSON", Arguments({"--find", "glider", collection}), 2, "--find needs --json"},
        {"find of two lines", Arguments({"--json", "-", "--find", "a\nb", collection}), 2, "text of one line"},
        {"find without text", Arguments({"--json", "-", "--find", "", collection}), 2, "--find needs a value"},
        {"find given twice", Arguments({"--json", "-", "--find", "a", "--find", "b", collection}), 2,
         "--find is given twice"},
        {"match case without find", Arguments({"--json", "-", "--match-case", collection}), 2,
         "--match-case needs --find"},
        {"a rule that cannot run", Arguments({"--generations", "1", folder.Write("klein.txt", "x = 3, y = 3, rule = B3/S23:K30*,20\r\nbo$2bo$3o!\r\n")}),
         4, "chunk 1: The rule \"B3/S23:K30*,20\""},
        {"done", Arguments({"--", collection}), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun run = Render(c.arguments);
        EXPECT_EQ(run.Status, c.status) << run.Err.toStdString();
        const QByteArray& text = c.status == 0 && *c.message ? run.Out : run.Err;
        EXPECT_TRUE(text.contains(c.message)) << text.toStdString();
        if (c.status == 0 && !*c.message) {
            EXPECT_EQ(run.Err, "");
        }
        EXPECT_EQ(ReadBytes(collection), "Words\r\nbo$2bo$3o!\r\n");
    }
    EXPECT_EQ(ReadBytes(picture), "Words\r\nbo$2bo$3o!\r\n");
    EXPECT_FALSE(fs::exists(folder / "new"));

    // A scratch folder that another run holds past the wait is its own status.
    fs::create_directory(folder / "busy");
    const int lock = ::open((folder / "busy/" + kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const TRun busy = Render(Arguments({"--scratch", folder / "busy", collection}));
    ::close(lock);
    EXPECT_EQ(busy.Status, 5) << busy.Err.toStdString();
    EXPECT_TRUE(busy.Err.contains("Another Gridscribe window is using " + QByteArray::fromStdString(folder / "busy")))
        << busy.Err.toStdString();
}

TEST(Render, FindListsEveryMatchByChunkLineAndColumnAndLeavesTheRestAsItWas)
{
    TempFolder folder;
    // Windows-1251 prose: "Гліцин" in chunk 2's second line; "gliders" overlaps "glider" nowhere,
    // "aa" overlaps itself in "aaa".
    const std::string collection = folder.Write("find.txt",
                                                "A Glider, a glider\r\nbo$2bo$3o!\r\n"
                                                "Nothing here\r\n\r\n  then \xc3\xeb\xb3\xf6\xe8\xed and aaa\r\n.*.\r\n"
                                                "ends in GLIDER\r\n");
    const TRun plain = Render(Arguments({"--json", "-", collection}));
    ASSERT_EQ(plain.Status, 0) << plain.Err.toStdString();
    EXPECT_FALSE(plain.Out.contains("\"matches\""));
    const struct {
        const char* name;
        QStringList options;
        const char* matches;
    } cases[] = {
        {"case does not count", {"--find", "glider"}, "[[1,1,3],[1,1,13],[3,1,9]]"},
        {"case counts", {"--find", "glider", "--match-case"}, "[[1,1,13]]"},
        {"Cyrillic in lower case", {"--find", QString::fromUtf8("гліцин")}, "[[2,2,6]]"},
        {"overlapping matches", {"--find", "aa"}, "[[2,2,17],[2,2,18]]"},
        {"a match at a line's end", {"--find", "der"}, "[[1,1,6],[1,1,16],[3,1,12]]"},
        {"no match", {"--find", "spaceship"}, "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun run = Render(QStringList{"--json", "-"} + c.options + QStringList{QString::fromStdString(collection)});
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const QByteArray matches = QByteArray("\"matches\":") + c.matches + ",";
        EXPECT_TRUE(run.Out.contains(matches)) << run.Out.toStdString();
        // Apart from its matches, the document is the same byte for byte.
        EXPECT_EQ(QByteArray(run.Out).replace(matches, ""), plain.Out);
    }

    // In UTF-8 prose a column counts characters, not the UTF-16 units of one beyond the basic
    // plane.
    const std::string utf8 = folder.Write("utf8.txt", "\xf0\x9f\x90\x9d \xd0\x93\xd0\xbb\xd1\x96\xd1\x86\xd0\xb8\xd0\xbd\r\n");
    const TRun run = Render(Arguments({"--json", "-", "--find", "гліцин", utf8}));
    EXPECT_TRUE(run.Out.contains("\"matches\":[[1,1,3]]")) << run.Out.toStdString();
}

// With --identify every board says what its pattern is, with the figures its kind has; a rule
// that cannot run gives no identity, and without --identify the document is as before.
TEST(Render, IdentifyTellsEveryBoardsKind)
{
    TempFolder folder;
    const std::string collection = folder.Write(
        "kinds.txt", "A blinker\r\nbo$bo$bo!\r\nA glider\r\nbo$2bo$3o!\r\nThe diehard\r\n"
                     "x = 8, y = 3\r\n6bob$2o6b$bo3b3o!\r\nThe R-pentomino\r\nb2o$2ob$bo!\r\n"
                     "Wires\r\nx = 3, y = 2, rule = WireWorld\r\nbo$3o!\r\n");
    const TRun plain = Render(Arguments({"--json", "-", collection}));
    ASSERT_EQ(plain.Status, 0) << plain.Err.toStdString();
    EXPECT_FALSE(plain.Out.contains("\"identity\""));
    const TRun run = Render(Arguments({"--json", "-", "--identify", collection}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonArray chunks = Json(run.Out)["chunks"].toArray();
    ASSERT_EQ(chunks.size(), 5);
    const auto identity = [&](int chunk) { return chunks[chunk - 1].toObject()["board"].toObject()["identity"].toObject(); };
    const QJsonObject blinker = identity(1);
    EXPECT_EQ(blinker["kind"], "oscillator");
    EXPECT_EQ(blinker["period"], 2);
    EXPECT_EQ(blinker["populationRange"], (QJsonArray{3, 3}));
    EXPECT_EQ(blinker["boundingBox"], (QJsonObject{{"x", 1}, {"y", 1}, {"width", 3}, {"height", 3}}));
    const QJsonObject glider = identity(2);
    EXPECT_EQ(glider["kind"], "spaceship");
    EXPECT_EQ(glider["speed"], "c/4 diagonal");
    EXPECT_EQ(glider["displacement"], (QJsonArray{1, 1}));
    EXPECT_EQ(identity(3)["kind"], "dies");
    EXPECT_EQ(identity(3)["diesAt"], 130);
    EXPECT_FALSE(identity(3).contains("period"));
    EXPECT_EQ(identity(4)["kind"], "settles");
    EXPECT_EQ(identity(4)["settlesAt"], 1103);
    EXPECT_TRUE(identity(5).isEmpty());
    EXPECT_FALSE(chunks[4].toObject()["board"].toObject().contains("identity"));

    const TRun alone = Render(Arguments({"--identify", collection}));
    EXPECT_EQ(alone.Status, 2);
    EXPECT_TRUE(alone.Err.contains("--identify needs --json")) << alone.Err.toStdString();
}

TEST(Render, RunsOffScreenWithoutADisplayWhateverPlatformTheCallerNames)
{
    TempFolder folder;
    const std::string collection = folder.Write("c.txt", "Words\r\nbo$2bo$3o!\r\n");
    for (const char* platform : {"", "xcb", "wayland"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        if (*platform)
            environment.insert("QT_QPA_PLATFORM", platform);
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        const TRun run = Render(Arguments({"--json", "-", collection}), environment);
        EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains("\"chunkCount\":1")) << run.Out.toStdString();
    }
}

// The same collection opened here, in a window of this process, and by the program: every
// board picture it writes is the bitmap of the matching view, pixel for pixel, and views of
// 0 x 0 pixels get none. The chunk files stay in the scratch folder it was given.
TEST(Render, BoardPicturesAreTheViewsBitmapsAndTheChunkFilesStay)
{
    TempFolder folder;
    const TRun run = Render(Arguments({"--boards", folder / "boards", "--scratch", folder / "scratch",
                                       folder.Write("sample.txt", kSample)}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();

    FormFixture fixture;
    fixture.Open(kSample);
    ASSERT_EQ(ChunkCount, 4);
    for (int n = 1; n <= ChunkCount; ++n) {
        SCOPED_TRACE("chunk " + std::to_string(n));
        const std::string picture = folder / ("boards/" + std::to_string(n) + ".png");
        const TCellDraw& view = *BoardViews[n];
        if (view.size().isEmpty()) {
            EXPECT_FALSE(fs::exists(picture));
            continue;
        }
        const QImage written(QString::fromStdString(picture));
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), view.Bitmap().Image());
    }
    EXPECT_EQ(ReadBytes(folder / "scratch/1.lif"), "bo$2bo$3o!\r\n");
    EXPECT_EQ(ReadBytes(folder / "scratch/2.txt"), "Then a blinker\r\nwritten as a picture\r\n");
    EXPECT_EQ(ReadBytes(folder / "scratch/4.txt"), "The end\r\n");
}

// The samples and a board under HighLife, whose replicator copies itself only because of B6.
TEST(Render, GenerationsRunEveryBoardAsThePlainStepperDoes)
{
    TempFolder folder;
    const std::string replicator = folder.Write("replicator.txt", "HighLife's replicator.\r\n"
                                                                  "x = 5, y = 5, rule = B36/S23\r\n"
                                                                  "2b3o$bo2bo$o3bo$o2bob$3o!\r\n");
    const std::string samples = fs::path(__FILE__).parent_path().parent_path().string() + "/samples/";
    for (const std::string& collection : {samples + "spaceships-rle.txt", samples + "oscillators-life105.txt", replicator}) {
        SCOPED_TRACE(collection);
        const TRun start = Render(Arguments({"--json", "-", collection}));
        const TRun run = Render(Arguments({"--generations", "100", "--json", "-", collection}));
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const QJsonArray before = Json(start.Out).object()["chunks"].toArray();
        const QJsonArray after = Json(run.Out).object()["chunks"].toArray();
        ASSERT_EQ(before.size(), after.size());
        for (qsizetype n = 0; n < after.size(); ++n) {
            SCOPED_TRACE("chunk " + std::to_string(n + 1));
            const QJsonObject board = after[n].toObject()["board"].toObject();
            const std::string rule = collection == replicator ? "B36/S23" : "B3/S23";
            EXPECT_EQ(board["rule"].toString().toStdString(), rule);
            EXPECT_EQ(board["generation"].toInteger(), 100);

            ReferenceLife reference(life::ParseRule(rule));
            for (const QJsonValue cell : before[n].toObject()["board"].toObject()["live"].toArray())
                reference.Add(cell[0].toInt(), cell[1].toInt());
            reference.Step(100);
            EXPECT_EQ(board["population"].toInteger(), static_cast<qint64>(reference.Population()));
            QJsonArray inside;
            const int columns = board["boardWidth"].toInt();
            const int rows = board["boardHeight"].toInt();
            for (const life::Cell& cell : reference.Cells())
                if (cell.X >= 0 && cell.Y >= 0 && cell.X < columns && cell.Y < rows)
                    inside.append(QJsonArray{cell.X, cell.Y});
            EXPECT_EQ(board["live"].toArray(), inside);
        }
    }
}

// The Gosper gun's populations as the literature and Golly give them, far beyond what the tiles
// reach, on the quadtree that the automatic choice picks; written as exact integers. Forced onto
// the tiles, a short run gives what the quadtree gives.
TEST(Render, GenerationsRunTheGunOnTheQuadtreeToAnyGeneration)
{
    const std::string collection = fs::path(__FILE__).parent_path().parent_path().string() + "/samples/glider-gun-rle.txt";
    const struct {
        const char* generations;
        const char* engine;   // forced, or nothing
        const char* ranOn;
        const char* population;
    } cases[] = {
        {"1000000", nullptr, "quadtree", "166713"},
        {"1000000000", nullptr, "quadtree", "166666713"},
        {"1000000000000", nullptr, "quadtree", "166666666713"},
        {"3000", "tiles", "tiles", "536"},
        {"3000", "quadtree", "quadtree", "536"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.generations) + (c.engine ? c.engine : ""));
        QStringList arguments = Arguments({"--generations", c.generations, "--json", "-", collection});
        if (c.engine)
            arguments << "--engine" << c.engine;
        const TRun run = Render(arguments);
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QByteArray("\"engine\":\"") + c.ranOn + "\",\"generation\":" + c.generations +
                                     ",\"height\""));
        EXPECT_TRUE(run.Out.contains(QByteArray("\"population\":") + c.population + ",\"rule\":\"B3/S23\""));
    }
}

// Rules the quadtree does not run: forced onto it, a board runs where its rule runs and a note
// says so. Boards of more states run on the states' engine with Golly's populations (Brian's
// Brain from a domino, a LifeHistory blinker with its history, found with Golly 3.3), under the
// rule's canonical text.
TEST(Render, BoardsTheQuadtreeDoesNotRunRunWhereTheirRulesRun)
{
    TempFolder folder;
    const std::string collection = folder.Write("c.txt", "A glider on a torus\r\nx = 3, y = 3, rule = B3/S23:T20,20\r\nbo$2bo$3o!\r\n"
                                                         "Brian's Brain\r\nx = 2, y = 1, rule = B2/S/C3\r\n2A!\r\n"
                                                         "A blinker's history\r\nx = 3, y = 1, rule = lifehistory\r\n3A!\r\n");
    const TRun run = Render(Arguments({"--generations", "50", "--engine", "quadtree", "--json", "-", collection}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("chunk 1: the quadtree runs two-state rules")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("not the rule B3/S23:T20,20; it ran on the tiles")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("not the rule /2/3, which is of the states' engine; it ran there")) << run.Err.toStdString();
    const QJsonArray chunks = Json(run.Out).object()["chunks"].toArray();
    ASSERT_EQ(chunks.size(), 3);
    const struct {
        const char* engine;
        const char* rule;
        int population;
    } expected[] = {{"tiles", "B3/S23:T20,20", 5}, {"states", "/2/3", 640}, {"states", "LifeHistory", 5}};
    for (qsizetype n = 0; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        const QJsonObject board = chunks[n]["board"].toObject();
        EXPECT_EQ(board["engine"].toString().toStdString(), expected[n].engine);
        EXPECT_EQ(board["rule"].toString().toStdString(), expected[n].rule);
        EXPECT_EQ(board["generation"].toInteger(), 50);
        EXPECT_EQ(board["population"].toInteger(), expected[n].population);
    }
    // The blinker's cells inside its board: on in a row, with history above it.
    EXPECT_EQ(chunks[2]["board"]["live"].toArray(), (QJsonArray{QJsonArray{1, 1}, QJsonArray{2, 1}, QJsonArray{3, 1}}));
    EXPECT_EQ(chunks[2]["board"]["states"].toArray(),
              (QJsonArray{QJsonArray{2, 0, 2}, QJsonArray{1, 1, 1}, QJsonArray{2, 1, 1}, QJsonArray{3, 1, 1}}));
}

// A glider, a spaceship and a methuselah run far beyond their boards: each stage's view holds
// every live cell, "viewLive" lists them as the plain stepper has them, and the stage's picture
// shows them where the view says, at the view's zoom.
TEST(Render, StagesKeepEveryLiveCellInViewAndDrawItThere)
{
    TempFolder folder;
    const std::string samples = fs::path(__FILE__).parent_path().parent_path().string() + "/samples/";
    const std::string collection = samples + "spaceships-rle.txt";
    const TRun start = Render(Arguments({"--json", "-", collection}));
    const TRun run = Render(Arguments({"--generations", "1500", "--json", "-", "--boards", folder / "boards", collection}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonArray before = Json(start.Out).object()["chunks"].toArray();
    const QJsonArray after = Json(run.Out).object()["chunks"].toArray();
    for (qsizetype n = 0; n < 3; ++n) {
        SCOPED_TRACE("chunk " + std::to_string(n + 1));
        const QJsonObject board = after[n].toObject()["board"].toObject();
        ReferenceLife reference;
        for (const QJsonValue cell : before[n].toObject()["board"].toObject()["live"].toArray())
            reference.Add(cell[0].toInt(), cell[1].toInt());
        reference.Step(1500);
        const QJsonObject view = board["view"].toObject();
        const qint64 x = view["x"].toInteger(), y = view["y"].toInteger();
        QJsonArray expected;
        for (const life::Cell& cell : reference.Cells()) {
            EXPECT_TRUE(cell.X >= x && cell.Y >= y && cell.X < x + view["width"].toInteger() && cell.Y < y + view["height"].toInteger())
                << cell.X << ", " << cell.Y << " out of view";
            expected.append(QJsonArray{cell.X, cell.Y});
        }
        EXPECT_EQ(board["viewLive"].toArray(), expected);

        // Each live cell's pixel, or its interior's middle zoomed in, is navy on the stage.
        const QImage picture = QImage(QString::fromStdString(folder / ("boards/" + std::to_string(n + 1) + ".png")))
                                   .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(board["width"].toInt(), board["height"].toInt()));
        const double perPixel = view["cellsPerPixel"].toDouble();
        for (const life::Cell& cell : reference.Cells()) {
            const QPoint pixel = perPixel >= 1 ? QPoint(static_cast<int>((cell.X - x) / static_cast<qint64>(perPixel)),
                                                        static_cast<int>((cell.Y - y) / static_cast<qint64>(perPixel)))
                                               : QPoint(static_cast<int>(std::lround((cell.X - x + 0.5) / perPixel)),
                                                        static_cast<int>(std::lround((cell.Y - y + 0.5) / perPixel)));
            EXPECT_EQ(ColorOfPixel(picture.pixel(pixel)), clNavy) << cell.X << ", " << cell.Y;
        }
    }
}

// Colour of a pixel of an image read back from a file.
TColor PixelAt(const QImage& image, int x, int y)
{
    return ColorOfPixel(image.pixel(x, y));
}

// A board wider than its view holds runs its whole pattern: the glider past the held part counts.
TEST(Render, BoardsRunTheirWholePatternBeyondWhatTheViewHolds)
{
    TempFolder folder;
    const std::string collection =
        folder.Write("wide.txt", "x = 20000, y = 3, rule = B3/S23\r\nbo19996bo$2bo19996bo$3o19994b3o!\r\n");
    const TRun run = Render(Arguments({"--generations", "4", "--json", "-", collection}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(Json(run.Out).object()["chunks"][0]["board"]["population"].toInteger(), 10);
}

// A board of more states that has run draws each cell in its state's colour, the colour the
// board as opened gives that state: Brian's Brain's live cell dies into state 2.
TEST(Render, StagesOfMoreStatesDrawEveryStateInTheBoardsColours)
{
    TempFolder folder;
    const std::string collection = folder.Write("brain.txt", "x = 2, y = 1, rule = B2/S/C3\r\nAB!\r\n");
    ASSERT_EQ(Render(Arguments({"--json", "-", "--boards", folder / "start", collection})).Status, 0);
    const TRun run = Render(Arguments({"--generations", "1", "--json", "-", "--boards", folder / "run", collection}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonObject board = Json(run.Out).object()["chunks"][0]["board"].toObject();
    EXPECT_EQ(board["states"].toArray(), (QJsonArray{QJsonArray{1, 1, 2}}));

    const QImage start(QString::fromStdString(folder / "start/1.png"));
    const int cell = board["cellSize"].toInt();
    const TColor dying = PixelAt(start, 2 * cell + cell / 2, cell + cell / 2);
    EXPECT_NE(dying, clNavy);
    const QImage picture(QString::fromStdString(folder / "run/1.png"));
    const QJsonObject view = board["view"].toObject();
    const double perPixel = view["cellsPerPixel"].toDouble();
    ASSERT_LT(perPixel, 1);
    const auto at = [&](qint64 column, const char* side) {
        return static_cast<int>(std::lround((static_cast<double>(column - view[side].toInteger()) + 0.5) / perPixel));
    };
    EXPECT_EQ(PixelAt(picture, at(1, "x"), at(1, "y")), dying);
}

TEST(Render, PictureHoldsTheWholeScrollContentBelowTheVisibleArea)
{
    TempFolder folder;
    // Twenty chunks of one prose line over a glider: each takes 14 + 2 + 35 + 30 = 81 pixels, so
    // the last board, at 3 + 19 * 81 + 16 = 1558, lies far below the 505 pixels the box shows.
    std::string collection;
    for (int n = 1; n <= 20; ++n)
        collection += "Glider number " + std::to_string(n) + "\r\nbo$2bo$3o!\r\n";
    const TRun run = Render(Arguments({"--png", folder / "all.png", folder.Write("c.txt", collection)}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();

    const QImage picture(QString::fromStdString(folder / "all.png"));
    ASSERT_FALSE(picture.isNull());
    // As wide as the prose boxes reach (10 + 541), as tall as the last board reaches.
    EXPECT_EQ(picture.size(), QSize(551, 1558 + 35));
    EXPECT_EQ(PixelAt(picture, 3, 1000), clCream);
    // The last glider's cell (2, 1) and the border of its board, at Left 271.
    EXPECT_EQ(PixelAt(picture, 271 + 2 * 7 + 3, 1558 + 7 + 3), clNavy);
    EXPECT_EQ(PixelAt(picture, 271, 1558 + 20), clGray);
    EXPECT_EQ(PixelAt(picture, 271 + 3, 1558 + 3), clCream);
}

TEST(Render, DocumentTooTallForOneImageIsCutWithANote)
{
    TempFolder folder;
    // 4,700 picture lines: a board of 4,703 rows, of which the view holds the 4,681 that fit in
    // 32,767 pixels; with its Top of 5 the content is 32,772 pixels tall.
    std::string collection;
    for (int line = 0; line < 4700; ++line)
        collection += ".*.\r\n";
    const TRun run = Render(Arguments({"--png", folder / "tall.png", folder.Write("c.txt", collection)}));
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("551 x 32772")) << run.Err.toStdString();
    EXPECT_EQ(QImageReader(QString::fromStdString(folder / "tall.png")).size(), QSize(551, 32767));
}

TEST(Render, JsonOfADocumentPastAWidgetsReachHoldsEveryChunkAtItsTrueTop)
{
    // 600 chunks of one prose line over a board of 32,767 pixels: 32,813 pixels a chunk, far
    // past the 16,777,215 pixels a widget coordinate reaches.
    TempFolder folder;
    const std::string tall = "A very tall pattern:\r\n#C o\r\n" + std::string(4680, '$') + "b!\r\n";
    const TRun run = Render(Arguments({"--json", "-", folder.Write("c.txt", Repeat(tall, 600))}));
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const QJsonArray chunks = Json(run.Out).object()["chunks"].toArray();
    ASSERT_EQ(chunks.size(), 600);
    for (const int n : {1, 512, 600}) {
        SCOPED_TRACE("chunk " + std::to_string(n));
        const QJsonObject chunk = chunks[n - 1].toObject();
        const qint64 top = 3 + qint64{n - 1} * 32813;
        EXPECT_EQ(chunk["prose"].toObject()["top"].toInteger(), top);
        EXPECT_EQ(chunk["board"].toObject()["top"].toInteger(), top + 16);
        EXPECT_EQ(chunk["board"].toObject()["height"].toInteger(), 32767);
    }
}

QJsonArray Cells(std::initializer_list<std::pair<int, int>> cells)
{
    QJsonArray list;
    for (const auto& [column, row] : cells)
        list.append(QJsonArray{column, row});
    return list;
}

// Two runs at once, each with its own private scratch folder: each shows its own collection, and
// both folders are gone afterwards.
TEST(Render, TwoRunsAtOnceDoNotMeet)
{
    TempFolder folder;
    fs::create_directory(folder / "tmp");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QString::fromStdString(folder / "tmp"));

    std::string gliders, blocks;
    for (int n = 1; n <= 200; ++n) {
        gliders += "Glider\r\nbo$2bo$3o!\r\n";
        blocks += "Block\r\n.**.\r\n.**.\r\n";
    }
    QProcess first, second;
    Start(first, Arguments({"--json", "-", folder.Write("gliders.txt", gliders)}), environment);
    Start(second, Arguments({"--json", "-", folder.Write("blocks.txt", blocks)}), environment);
    const TRun runs[] = {Finish(first), Finish(second)};
    const QJsonArray expectedLive[] = {Cells({{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}),
                                       Cells({{2, 1}, {3, 1}, {2, 2}, {3, 2}})};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "gliders" : "blocks");
        ASSERT_EQ(runs[i].Status, 0) << runs[i].Err.toStdString();
        const QJsonObject document = Json(runs[i].Out).object();
        EXPECT_EQ(document["chunkCount"], 200);
        const QJsonArray chunks = document["chunks"].toArray();
        ASSERT_EQ(chunks.size(), 200);
        for (const QJsonValue chunk : chunks)
            ASSERT_EQ(chunk["board"]["live"], expectedLive[i]) << chunk["number"].toInt();
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "tmp"))
        EXPECT_EQ(entry.path().filename().string().rfind("gridscribe-render-", 0), std::string::npos)
            << entry.path() << " was left behind";
}

// Two runs naming one missing scratch folder: one of them has it, and the other is refused
// rather than shown the first one's chunk files. Each run that succeeds shows its own boards.
TEST(Render, TwoRunsNamingOneScratchFolderDoNotShareIt)
{
    std::string gliders, blocks;
    for (int n = 1; n <= 200; ++n) {
        gliders += "Glider\r\nbo$2bo$3o!\r\n";
        blocks += "Block\r\n.**.\r\n.**.\r\n";
    }
    const QJsonArray expectedLive[] = {Cells({{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}),
                                       Cells({{2, 1}, {3, 1}, {2, 2}, {3, 2}})};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string scratch = folder / "shared";
        QProcess first, second;
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        Start(first, Arguments({"--json", "-", "--scratch", scratch, folder.Write("gliders.txt", gliders)}), environment);
        Start(second, Arguments({"--json", "-", "--scratch", scratch, folder.Write("blocks.txt", blocks)}), environment);
        const TRun runs[] = {Finish(first), Finish(second)};
        int succeeded = 0;
        for (int i = 0; i < 2; ++i) {
            if (runs[i].Status != 0) {
                // Found holding the other run's files, or still held by it after the wait.
                EXPECT_TRUE(runs[i].Status == 2 || runs[i].Status == 5) << runs[i].Err.toStdString();
                continue;
            }
            ++succeeded;
            for (const QJsonValue chunk : Json(runs[i].Out).object()["chunks"].toArray())
                ASSERT_EQ(chunk["board"]["live"], expectedLive[i]) << i << " chunk " << chunk["number"].toInt();
        }
        EXPECT_EQ(succeeded, 1);
    }
}

// Stopped part-way by a signal, the run leaves its scratch folder as it found it: a private one,
// or one it made, is gone; one it was given empty is empty again.
TEST(Render, AnInterruptedRunLeavesNoChunkFiles)
{
    const std::string collection = Repeat("Prose\r\nbo$2bo$3o!\r\n", 100'000);
    struct Case {
        const char* name;
        int signal;
        bool given;
    };
    for (const Case& c : {Case{"SIGINT, private folder", SIGINT, false}, Case{"SIGTERM, private folder", SIGTERM, false},
                          Case{"SIGINT, given folder", SIGINT, true}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::create_directory(folder / "tmp");
        fs::create_directory(folder / "given");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", QString::fromStdString(folder / "tmp"));
        QStringList arguments = Arguments({"--json", folder / "out.json", folder.Write("c.txt", collection)});
        if (c.given)
            arguments = Arguments({"--scratch", folder / "given"}) + arguments;

        QProcess process;
        Start(process, arguments, environment);
        // Stopped once its chunk files are being written.
        const std::string watched = c.given ? folder / "given" : folder / "tmp";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool writing = false;
        while (!writing && std::chrono::steady_clock::now() < deadline) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(watched))
                writing |= entry.path().filename() == "2.txt";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(writing) << "no chunk files were written";
        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "tmp"))
            EXPECT_NE(entry.path().filename().string().rfind("gridscribe-render-", 0), 0u) << entry.path();
        EXPECT_TRUE(fs::is_directory(folder / "given"));
        EXPECT_TRUE(fs::is_empty(folder / "given"));
    }
}

// A board of 11,466 x 11,466 pixels (the most a view holds of a board of 2,003 rows), and a
// dense board of 800 x 800 cells whose picture, JSON and document picture each pass 64 KiB.
const char* const kHugeBoard = "A huge board\r\n2000bo2000$o!\r\n";
std::string DenseBoard()
{
    return "A dense board\r\n" + Repeat("800o$", 799) + "800ob!\r\n";
}
const char* const kGlider = "A glider\r\nbo$2bo$3o!\r\n";

// The time limit stops the running where it is: the board running shows the generation it
// reached, the boards after it their start, and the status says so.
TEST(Render, TheTimeLimitStopsTheBoardsWhereTheyAre)
{
    TempFolder folder;
    const std::string collection =
        folder.Write("c.txt", "A glider flies for ever round a torus, which only the tiles run\r\n"
                              "x = 3, y = 3, rule = B3/S23:T1000000,1000000\r\nbo$2bo$3o!\r\n"
                              "A blinker\r\nbo$bo$bo!\r\nThe end\r\n");
    const auto start = std::chrono::steady_clock::now();
    const TRun run = Render(Arguments({"--generations", "1000000000000", "--time-limit", "0.5", "--json", "-", collection}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(run.Status, 6) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("chunk 1: the time limit stopped it at generation ")) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("the boards of chunks 2 to 2 were not run")) << run.Err.toStdString();
    const QJsonArray chunks = Json(run.Out).object()["chunks"].toArray();
    ASSERT_EQ(chunks.size(), 3);
    const QJsonObject glider = chunks[0]["board"].toObject();
    EXPECT_GT(glider["generation"].toInteger(), 0);
    EXPECT_LT(glider["generation"].toInteger(), 1000000000000);
    EXPECT_EQ(glider["population"].toInteger(), 5);
    EXPECT_EQ(chunks[1]["board"]["generation"].toInteger(), 0);
    EXPECT_EQ(chunks[1]["board"]["population"].toInteger(), 3);
}

// A run that ends by a signal while it writes, a reader of its output gone (SIGPIPE) or SIGTERM,
// leaves no scratch folder and no part of an output: a file written over keeps what it held.
TEST(Render, ASignalWhileWritingLeavesNoPartOfAnOutput)
{
    TempFolder folder;
    fs::create_directory(folder / "tmp");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QString::fromStdString(folder / "tmp"));
    const std::string collection = folder.Write("dense.txt", Repeat(DenseBoard(), 10));
    const auto noScratchFolderLeft = [&] {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "tmp"))
            EXPECT_FALSE(entry.path().filename().string().starts_with("gridscribe-render-")) << entry.path();
    };

    {
        SCOPED_TRACE("a reader that went away");
        QProcess render, head;
        render.setStandardOutputProcess(&head);
        head.start(QStringLiteral("head"), {QStringLiteral("-c"), QStringLiteral("100")});
        Start(render, Arguments({"--json", "-", collection}), environment);
        ASSERT_TRUE(render.waitForFinished(60000));
        ASSERT_TRUE(head.waitForFinished(60000));
        EXPECT_EQ(render.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(render.exitCode(), SIGPIPE);
        EXPECT_EQ(head.readAllStandardOutput().size(), 100);
        noScratchFolderLeft();
    }
    {
        SCOPED_TRACE("SIGTERM while the JSON is written");
        const std::string json = folder.Write("out.json", "the last run's JSON");
        QProcess render;
        Start(render, Arguments({"--json", json, collection}), environment);
        bool writing = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!writing && std::chrono::steady_clock::now() < deadline) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
                writing |= entry.path().filename().string().starts_with(".out.json.") && entry.file_size() > 0;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(writing) << "the JSON was never seen being written";
        ::kill(static_cast<pid_t>(render.processId()), SIGTERM);
        ASSERT_TRUE(render.waitForFinished(30000));
        EXPECT_EQ(render.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(ReadBytes(json), "the last run's JSON");
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".out.json.")) << entry.path();
        noScratchFolderLeft();
    }
}

// A picture past the size limit is refused rather than made; the others are still written.
TEST(Render, PicturesPastTheLimitAreRefused)
{
    const struct {
        const char* name;
        std::string collection;
        const char* option;
        const char* output;
        std::vector<const char*> written;
        const char* message;
    } cases[] = {
        {"the whole document", kHugeBoard, "--png", "all.png", {}, "11476 x 11485 pixels is more than the 67,108,864"},
        {"one board among others", std::string(kGlider) + kHugeBoard + kGlider, "--boards", "boards",
         {"boards/1.png", "boards/3.png"}, "boards/2.png: a picture of 11466 x 11466 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const TRun run = Render(Arguments({c.option, folder / c.output, folder.Write("c.txt", c.collection)}));
        EXPECT_EQ(run.Status, 3);
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        for (const char* picture : c.written)
            EXPECT_FALSE(QImage(QString::fromStdString(folder / picture)).isNull()) << picture;
        if (c.written.empty())
            EXPECT_FALSE(fs::exists(folder / c.output));
        else
            EXPECT_FALSE(fs::exists(folder / "boards/2.png"));
    }
}

// A write or a close that fails is exit 3 with a message, and no part of that output is left:
// onto /dev/full, onto a full standard output, and onto a small disk that fills up, where the
// pictures that fit are still written whole.
TEST(Render, FailedWritesAreReportedAndLeaveNothingBehind)
{
    TempFolder folder;
    fs::create_directory(folder / "disk");
    SmallDisk disk(folder / "disk", "64k");
    const std::string dense = folder.Write("dense.txt", std::string(kGlider) + DenseBoard() + kGlider);
    const struct {
        const char* name;
        QStringList arguments;
        bool onDisk;
        bool fullStandardOutput;
        QByteArray message;
        std::vector<const char*> written;
        std::vector<const char*> absent;
    } cases[] = {
        {"picture onto /dev/full", Arguments({"--png", "/dev/full", dense}), false, false,
         "cannot write /dev/full: No space left on device", {}, {}},
        {"JSON onto /dev/full", Arguments({"--json", "/dev/full", dense}), false, false,
         "cannot write /dev/full: No space left on device", {}, {}},
        {"JSON onto a full standard output", Arguments({"--json", "-", dense}), false, true,
         "cannot write -: No space left on device", {}, {}},
        {"picture onto a full disk", Arguments({"--png", folder / "disk/all.png", dense}), true, false,
         "No space left on device", {}, {"disk/all.png"}},
        {"JSON onto a full disk", Arguments({"--json", folder / "disk/all.json", dense}), true, false,
         "No space left on device", {}, {"disk/all.json"}},
        {"board pictures onto a full disk", Arguments({"--boards", folder / "disk/boards", dense}), true, false,
         "cannot write " + QByteArray::fromStdString(folder / "disk/boards/2.png") + ": No space left on device",
         {"disk/boards/1.png", "disk/boards/3.png"}, {"disk/boards/2.png"}},
    };
    for (const auto& c : cases) {
        if (c.onDisk && !disk.Mounted())
            continue;
        SCOPED_TRACE(c.name);
        QProcess process;
        if (c.fullStandardOutput)
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        Start(process, c.arguments, QProcessEnvironment::systemEnvironment());
        const TRun run = Finish(process);
        EXPECT_EQ(run.Status, 3);
        EXPECT_TRUE(run.Err.contains(c.message)) << run.Err.toStdString();
        for (const char* picture : c.written)
            EXPECT_FALSE(QImage(QString::fromStdString(folder / picture)).isNull()) << picture;
        for (const char* output : c.absent)
            EXPECT_FALSE(fs::exists(folder / output)) << output;
    }
    struct stat full {};
    EXPECT_TRUE(::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode)) << "a device is never removed";
    if (!disk.Mounted())
        GTEST_SKIP() << "the full-disk cases need to mount a small file system: " << disk.Error();
}

// The disk of the scratch folder fills up while the chunk files are written: the Open fails, and
// the JSON's count of chunks is that of the chunks it lists.
TEST(Render, AnOpenThatFailedCountsTheChunksItShows)
{
    TempFolder folder;
    fs::create_directory(folder / "disk");
    SmallDisk disk(folder / "disk", "64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "needs to mount a small file system: " << disk.Error();
    const TRun run = Render(Arguments({"--json", "-", "--scratch", folder / "disk/scratch",
                                       folder.Write("c.txt", Repeat("Prose\r\nbo$2bo$3o!\r\n", 10'000))}));
    EXPECT_EQ(run.Status, 1);
    const QJsonObject document = Json(run.Out).object();
    EXPECT_TRUE(document["error"].toString().contains("No space left on device")) << run.Out.toStdString();
    EXPECT_EQ(document["chunkCount"].toInteger(), document["chunks"].toArray().size());
    EXPECT_EQ(document["closeEnabled"], true);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The last `size` bytes of a file.
std::string Tail(const std::string& path, std::size_t size)
{
    std::ifstream file(path, std::ios::binary);
    file.seekg(-static_cast<std::streamoff>(size), std::ios::end);
    std::string tail(size, '\0');
    file.read(tail.data(), static_cast<std::streamsize>(size));
    return tail;
}

// Runs the program with its address space limited to `megabytes`.
TRun RenderInMemory(const QStringList& arguments, rlim_t megabytes, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setChildProcessModifier([megabytes] {
        const rlimit limit{megabytes << 20, megabytes << 20};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    Start(process, arguments, environment);
    return Finish(process);
}

// Under a memory limit the JSON of a hundred dense boards, larger than the limit, is written
// whole; with less memory still, the run ends with a message and exit 1, never a crash or a
// hang, and leaves no scratch folder and no part of an output behind.
TEST(Render, MemoryLimits)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
    TempFolder folder;
    fs::create_directory(folder / "tmp");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", QString::fromStdString(folder / "tmp"));
    const std::string collection = folder.Write("dense.txt", Repeat(DenseBoard(), 100));
    const std::string json = folder / "dense.json";

    const QStringList jsonOnly = Arguments({"--json", json, collection});
    const QStringList withBoards = Arguments({"--json", json, "--boards", folder / "boards", collection});
    const struct {
        rlim_t megabytes;
        const QStringList& arguments;
        bool done;   // or else it may end for want of memory
    } cases[] = {{450, jsonOnly, true}, {300, withBoards, false}, {250, withBoards, false}, {200, withBoards, false},
                 {120, withBoards, false}};
    int outOfMemory = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.megabytes) + " MB, " + c.arguments.join(' ').toStdString());
        const TRun run = RenderInMemory(c.arguments, c.megabytes, environment);
        // Whatever JSON there is, is whole.
        const std::string end = R"("window":{"height":553,"width":591}})" "\n";
        if (fs::exists(json)) {
            EXPECT_EQ(Tail(json, end.size()), end);
        }
        if (run.Status == 0) {
            EXPECT_GT(fs::file_size(json), c.megabytes << 20);
        } else {
            EXPECT_FALSE(c.done);
            EXPECT_EQ(run.Status, 1);
            EXPECT_NE(run.Err, "");
            // What ran out is said in words.
            EXPECT_FALSE(run.Err.contains("bad_alloc")) << run.Err.toStdString();
            ++outOfMemory;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "tmp"))
            EXPECT_NE(entry.path().filename().string().rfind("gridscribe-render-", 0), 0u) << entry.path();
        fs::remove(json);
        fs::remove_all(folder / "boards");
    }
    EXPECT_GT(outOfMemory, 0) << "no limit was small enough to run out of memory";
}

} // namespace
