// The ways a collection is opened: the menu's dialog, a dropped file, the open routine that the
// command line and the exporter call, and the exporter itself all show the same document. Also
// the command line, the title, the keys, and how a collection's text encoding is decided.

#include "app/Globals.h"
#include "app/window/CommandLine.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "document/SplitCollection.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"
#include "tools/render/DocumentJson.h"
#include "tools/render/JsonWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string kSamples = fs::path(__FILE__).parent_path().parent_path().string() + "/samples/";

QByteArray Json(const TForm1& form)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TJsonWriter json(buffer);
    WriteDocumentJson(json, form, std::nullopt);
    json.Finish();
    return buffer.data();
}

QMimeData* Files(const QStringList& paths)
{
    auto* data = new QMimeData();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags `data` onto the middle of the window and drops it there when the window takes it;
// returns whether it took the drag.
bool Drop(TForm1& form, QMimeData* data)
{
    const QPointF middle(form.width() / 2.0, form.height() / 2.0);
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    const bool taken = enter.isAccepted();
    if (taken) {
        QDropEvent drop(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
    }
    FormFixture::Settle();
    delete data;
    return taken;
}

struct TRun {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

TRun RunProgram(const char* program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

TEST(WaysIn, TheMenuADropTheOpenRoutineAndTheExporterShowTheSameDocument)
{
    const std::string sample = kSamples + "glider-ukrainian-cp1251.txt";
    QByteArray byRoutine;
    {
        FormFixture fixture;
        fixture.OpenPath(sample);
        ASSERT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
        ASSERT_EQ(ChunkCount, 3);
        byRoutine = Json(fixture.Form());
    }
    {
        FormFixture fixture;
        FormFixture::AnswerWith(sample);
        fixture.Form().open1->trigger();
        FormFixture::Settle();
        EXPECT_EQ(Json(fixture.Form()), byRoutine) << "the menu";
    }
    {
        FormFixture fixture;
        fixture.Open("Something shown before.\r\nbo$2bo$3o!\r\n");
        EXPECT_TRUE(Drop(fixture.Form(), Files({QString::fromStdString(sample)})));
        EXPECT_EQ(Json(fixture.Form()), byRoutine) << "a drop onto a window showing another document";
    }
    const TRun exported = RunProgram(GRIDSCRIBE_RENDER, {"--json", "-", QString::fromStdString(sample)});
    EXPECT_EQ(exported.Status, 0) << exported.Err.toStdString();
    EXPECT_EQ(exported.Out, byRoutine) << "the exporter";
}

TEST(WaysIn, ADropOfAnythingButOneLocalFileIsRefused)
{
    FormFixture fixture;
    const std::string a = fixture.Temp().Write("a.txt", "A.\r\n");
    const std::string b = fixture.Temp().Write("b.txt", "B.\r\n");
    auto* text = new QMimeData();
    text->setText("bo$2bo$3o!");
    auto* remote = new QMimeData();
    remote->setUrls({QUrl("https://example.invalid/a.txt")});
    EXPECT_FALSE(Drop(fixture.Form(), Files({QString::fromStdString(a), QString::fromStdString(b)})));
    EXPECT_FALSE(Drop(fixture.Form(), text));
    EXPECT_FALSE(Drop(fixture.Form(), remote));
    EXPECT_FALSE(fixture.Form().close1->isEnabled());
    EXPECT_TRUE(FormFixture::Messages().isEmpty());
}

// A file manager sends a file's name as the URL of its bytes; a name that is not UTF-8 opens by
// those bytes, as on the command line.
TEST(WaysIn, ADroppedFileWhoseNameIsNotUtf8Opens)
{
    FormFixture fixture;
    const std::string path = fixture.Temp().Write("caf\xe9 \xff.txt", "A glider.\r\nbo$2bo$3o!\r\n");
    auto* data = new QMimeData();
    data->setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"))});
    EXPECT_TRUE(Drop(fixture.Form(), data));
    EXPECT_TRUE(FormFixture::Messages().isEmpty()) << FormFixture::Messages().join('\n').toStdString();
    ASSERT_EQ(ChunkCount, 1);
    EXPECT_EQ(Document.FileName, path);
    EXPECT_EQ(BoardViews[1]->Cell(2, 1), 1);
}

TEST(WaysIn, TheTitleNamesTheShownFile)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open("Prose.\r\n");
    EXPECT_EQ(form.windowTitle(), "collection.txt - Gridscribe");
    form.close1->trigger();
    EXPECT_EQ(form.windowTitle(), "Gridscribe");

    // A collection that cannot be opened leaves the plain title.
    fixture.OpenPath(fixture.Temp() / "missing.txt");
    EXPECT_EQ(form.windowTitle(), "Gridscribe");
    EXPECT_EQ(FormFixture::Messages().size(), 1);
}

// Qt's dialog would read the name as a list of quoted names and open b.txt.
TEST(WaysIn, ATypedNameWithADoubleQuoteIsTakenWhole)
{
    FormFixture fixture;
    const std::string quoted = fixture.Temp().Write("a\"b.txt", "The quoted one.\r\n");
    fixture.Temp().Write("b.txt", "The wrong one.\r\n");
    FormFixture::AnswerWith(quoted);
    fixture.Form().open1->trigger();
    FormFixture::Settle();
    ASSERT_EQ(ChunkCount, 1);
    EXPECT_EQ(MemoViews[1]->Text(), "The quoted one.");
    EXPECT_EQ(Document.FileName, quoted);
}

TEST(WaysIn, TheCommandLine)
{
    const struct {
        const char* name;
        QStringList arguments;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"help", {"--help"}, 0, "Usage: gridscribe [--help] [--version] [FILE]", ""},
        {"short help", {"-h"}, 0, "Usage: gridscribe", ""},
        {"version", {"--version"}, 0, "Gridscribe ", ""},
        {"unknown option", {"--frobnicate"}, 2, "", "Usage: gridscribe"},
        {"two files", {"a.txt", "b.txt"}, 2, "", "only one FILE"},
        {"Qt's options", {"-style", "fusion", "--stylesheet=none.qss", "-reverse", "--version"}, 0, "Gridscribe ", ""},
        {"a Qt option without its value", {"-platform"}, 2, "", "needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun run = RunProgram(GRIDSCRIBE_VIEWER, c.arguments);
        EXPECT_EQ(run.Status, c.status) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(c.out)) << run.Out.toStdString();
        EXPECT_TRUE(run.Err.contains(c.err)) << run.Err.toStdString();
        if (c.status == 0) {
            EXPECT_EQ(run.Err, "");
        }
    }
}

TEST(WaysIn, QtsStandardOptionsAndTheirValuesAreLeftToQt)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<std::string> file;
    } cases[] = {
        {"a style and a file", {"-style", "fusion", "glider.txt"}, "glider.txt"},
        {"joined values", {"-style=fusion", "-stylesheet=a.qss", "glider.txt"}, "glider.txt"},
        {"two dashes", {"--platform", "xcb", "--platformtheme", "gtk3", "glider.txt"}, "glider.txt"},
        {"a value that looks like a file", {"-stylesheet", "look.qss"}, std::nullopt},
        {"options without a value", {"-reverse", "-nograb"}, std::nullopt},
        {"a Qt option after --", {"--", "-style"}, "-style"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> strings{"gridscribe"};
        strings.insert(strings.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : strings)
            argv.push_back(argument.data());
        const TViewerCommandLine parsed = ParseViewerCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_FALSE(parsed.ExitStatus.has_value());
        EXPECT_EQ(parsed.FileName, c.file);
    }
}

TEST(Keys, TheCommandKeysWorkWhileAProseBoxIsEdited)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open("Some prose to type into.\r\nbo$2bo$3o!\r\n");
    QTest::mouseClick(MemoViews[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QPlainTextEdit* editor = MemoViews[1]->Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());

    // Alt+F opens the File menu instead of typing a letter into the prose.
    QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(form.File1->isVisible());
    EXPECT_EQ(MemoViews[1]->Text(), "Some prose to type into.");
    form.File1->hide();

    QTest::mouseClick(MemoViews[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::keyClick(MemoViews[1]->Editor(), Qt::Key_W, Qt::ControlModifier);
    FormFixture::Settle();
    EXPECT_EQ(ChunkCount, 0) << "Ctrl+W closed the document";
    EXPECT_FALSE(form.close1->isEnabled());
}

TEST(Keys, TheDocumentKeysScrollTheStackUntilAProseBoxIsEditedAndEscapeGivesThemBack)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat("A paragraph over a glider.\r\nbo$2bo$3o!\r\n", 200));
    QScrollBar* bar = form.ScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget* box = form.ScrollBox1;
    box->setFocus();

    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;   // the scroll bar's value after the key, from the top; -1: the bottom
    } steps[] = {
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, bar->pageStep()},
        {"Space", Qt::Key_Space, Qt::NoModifier, 2 * bar->pageStep()},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, bar->pageStep()},
        {"Down", Qt::Key_Down, Qt::NoModifier, bar->pageStep() + bar->singleStep()},
        {"End", Qt::Key_End, Qt::NoModifier, -1},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, -1},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, bar->maximum() - bar->pageStep()},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::keyClick(box, step.key, step.modifiers);
        EXPECT_EQ(bar->value(), step.expected < 0 ? bar->maximum() : step.expected);
    }

    // In a prose box the keys edit; Escape leaves the box, and the keys scroll again.
    QTest::mouseClick(MemoViews[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QPlainTextEdit* editor = MemoViews[1]->Editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(MemoViews[1]->Text(), "A paragraph over a glider.");
}

// A collection is shown as UTF-8 when it is well-formed UTF-8 holding a character of more than one
// byte; otherwise as Windows-1251, byte for byte. Its chunk files keep its bytes either way.
TEST(Encoding, IsDecidedOncePerCollection)
{
    const std::string cp1251 = ReadBytes(kSamples + "glider-ukrainian-cp1251.txt");
    FormFixture reference;
    reference.Open(cp1251);
    ASSERT_EQ(Document.Encoding, TTextEncoding::Windows1251);
    const QString shown = MemoViews[1]->Text();
    const QByteArray utf8 = shown.toUtf8();
    ASSERT_NE(utf8.toStdString(), cp1251.substr(0, static_cast<std::size_t>(utf8.size())));

    const struct {
        const char* name;
        std::string collection;
        TTextEncoding encoding;
        QString firstProse;
    } cases[] = {
        {"UTF-8 Cyrillic", utf8.toStdString() + "\r\nbo$2bo$3o!\r\n", TTextEncoding::Utf8, shown},
        {"plain ASCII", "Plain words.\r\n", TTextEncoding::Windows1251, "Plain words."},
        // 0xD0 0xB0 is UTF-8 "а", but a later lone 0xE0 makes the whole file Windows-1251.
        {"UTF-8 with one malformed byte", "\xD0\xB0\r\nbo$2bo$3o!\r\n\xE0\r\n", TTextEncoding::Windows1251,
         QString::fromUtf8("\xD0\xA0\xC2\xB0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fixture;
        fixture.Open(c.collection);
        EXPECT_EQ(Document.Encoding, c.encoding);
        ASSERT_GE(ChunkCount, 1);
        EXPECT_EQ(MemoViews[1]->Text(), c.firstProse);
        const std::size_t firstLineEnd = c.collection.find_first_of("\r\n");
        EXPECT_EQ(ReadBytes(fixture.Scratch() + "/1.txt").substr(0, firstLineEnd), c.collection.substr(0, firstLineEnd));
    }
}
