// The exporter's JSON, written as a stream: byte for byte what QJsonDocument::toJson(Compact)
// makes of the same values, and of the whole document as Qt's JSON classes build it, for real
// documents opened in a real window.

#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Memo.h"
#include "support/FormFixture.h"
#include "tools/render/DocumentJson.h"
#include "tools/render/JsonWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Hands a Qt JSON value to the writer, giving every object's members in reverse order so that
// the writer's own sorting is what puts them right.
void Emit(TJsonWriter& json, const QJsonValue& value)
{
    // Nested values recurse through this same switch. Each case but Undefined returns, so reaching
    // the end of the switch means an undefined value, which is a test failure and writes nothing.
    switch (value.type()) {
    case QJsonValue::Null: json.Write(nullptr); return;
    case QJsonValue::Bool: json.Write(value.toBool()); return;
    // For a number that is not whole, toInteger() gives its default of 0, so 0.5 is compared with
    // 0.0, differs, and goes out as a double. For 9007199254740993 both sides round to the same
    // double, 9007199254740992, so the integer branch runs and keeps the last digit.
    case QJsonValue::Double:
        // Whole numbers that an integer holds go as the integers the writer is given for them,
        // the rest as numbers.
        if (const double number = value.toDouble(); number != static_cast<double>(value.toInteger()))
            json.Write(number);
        else
            json.Write(static_cast<long long>(value.toInteger()));
        return;
    case QJsonValue::String: json.Write(value.toString()); return;
    case QJsonValue::Array:
        json.Array([&](TJsonWriter& elements) {
            for (const QJsonValue element : value.toArray())
                Emit(elements, element);
        });
        return;
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Filled completely before the members are made, because their lambdas hold references to
        // its elements and a later push_back could move them. A key outside Latin-1 would not
        // survive the round trip, and its lookup would end as an undefined value.
        std::vector<QByteArray> keys;
        for (const QString& key : object.keys())
            keys.push_back(key.toLatin1());
        std::reverse(keys.begin(), keys.end());
        std::vector<TJsonMember> members;
        for (const QByteArray& key : keys)
            members.push_back({key.constData(), [&object, &key](TJsonWriter& member) {
                                   Emit(member, object.value(QString::fromLatin1(key)));
                               }});
        // The lambdas refer to `object` and `keys`, locals of this case, so they may be called
        // only until the return below.
        json.Object(members);
        return;
    }
    case QJsonValue::Undefined: break;
    }
    ADD_FAILURE() << "an undefined value";
}

// Runs the callback on a writer over a buffer in memory and returns the bytes. Finish has to come
// before the data is read, since the writer may still hold output of its own until then. The
// callback writes one whole value and no line break; the closing one is not its concern.
QByteArray Streamed(const std::function<void(TJsonWriter&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TJsonWriter json(buffer);
    write(json);
    json.Finish();
    return buffer.data();
}

// toJson(Compact) ends without a line break and the writer's output ends with one, so it is added
// here to make the two comparable.
QByteArray AsQtWritesIt(const QJsonDocument& document)
{
    return document.toJson(QJsonDocument::Compact) + '\n';
}

// Takes raw UTF-16 units so that a test can hold a lone surrogate such as 0xd800, which valid
// UTF-8 text cannot express.
QString Utf16(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

// Each case takes the same value two ways, through Emit into the writer and through QJsonDocument,
// and the two texts must be equal to the byte.
TEST(JsonWriter, WritesEveryValueAsQtDoes)
{
    // U+0000 is among these 32 units, so the string is built unit by unit; a C string would end
    // there.
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls.append(QChar(c));
    QJsonArray manyCells;
    // Gives 40,000 pairs with x from 0 to 799 and y from 0 to 49: i = 1601 becomes [1,2]. At six
    // bytes or more for a pair with its comma, the array comes to over 200,000 bytes.
    for (int i = 0; i < 40'000; ++i)
        manyCells.append(QJsonArray{i % 800, i / 800});
    const QString cyrillic = QString::fromUtf8("Гліцерин і ґанок: «Жито»");
    const QString longText = cyrillic.repeated(5'000) + '"';   // past the writer's buffer

    // The keys of the sorting case are listed out of order. By code unit they come out as "", B,
    // Z, _, a, a0, aA, a_, aa, b, board, boardHeight, boardWidth, live, ~, so capitals and the
    // underscore come before small letters, and a key comes before the longer ones it begins.
    const struct {
        const char* name;
        QJsonValue value;
    } cases[] = {
        {"empty object", QJsonObject{}},
        {"empty array", QJsonArray{}},
        {"keys sorted as Qt sorts them",
         QJsonObject{{"b", 1}, {"aa", 2}, {"a", 3}, {"B", 4}, {"Z", 5}, {"_", 6}, {"a0", 7}, {"a_", 8}, {"aA", 9},
                     {"", 10}, {"~", 11}, {"boardWidth", 12}, {"boardHeight", 13}, {"board", 14}, {"live", 15}}},
        {"integers",
         QJsonArray{0, -1, 7, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                    qint64{9007199254740993}, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}},
        {"numbers that are not whole", QJsonArray{0.5, 42.666666666666664, 22.4, 1e-7, -3.25e300, 0.1 + 0.2}},
        {"null and booleans", QJsonArray{QJsonValue::Null, true, false}},
        {"plain and escaped strings",
         QJsonArray{"", "rle", controls, "\"quoted\" \\ / \x7f", cyrillic, QString::fromUtf8("😀 \xef\xbf\xbe \xef\xbf\xbf")}},
        {"unpaired surrogates",
         QJsonArray{Utf16({0xd800}), Utf16({'a', 0xdc00, 'b'}), Utf16({0xd83d, 'x'}), Utf16({0xd83d, 0xde00})}},
        {"nesting",
         QJsonObject{{"chunks", QJsonArray{QJsonObject{}, QJsonArray{QJsonArray{}}, QJsonObject{{"x", QJsonArray{1}}}}},
                     {"error", QJsonValue::Null}}},
        {"more than the writer holds at once", QJsonObject{{"live", manyCells}, {"text", longText}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A QJsonDocument has an object or an array at its top, so each case must be one of the
        // two. A bare number or string added to the table would become an empty array here and be
        // compared with the wrong text.
        const QJsonDocument document =
            c.value.isObject() ? QJsonDocument(c.value.toObject()) : QJsonDocument(c.value.toArray());
        EXPECT_EQ(Streamed([&](TJsonWriter& json) { Emit(json, c.value); }).toStdString(), AsQtWritesIt(document).toStdString());
    }
}

// Integers past 64 bits, which Qt would write as doubles, are written in all their digits, and
// those that fit as Qt writes them.
TEST(JsonWriter, WritesWideIntegersExactly)
{
    // The 1 is made 128 bits wide before the shift; shifting a 64-bit 1 by 64 places would be
    // undefined. A double has 53 bits of precision, so 2^64 + 1 passed through one would lose its
    // final 1.
    const life::UInt128 twoTo64 = life::UInt128{1} << 64;
    const QByteArray written = Streamed([&](TJsonWriter& json) {
        json.Array([&](TJsonWriter& values) {
            for (const life::UInt128 value : {life::UInt128{0}, life::UInt128{166666666713}, twoTo64 + 1, life::UInt128Max})
                values.Write(TJsonValue::Wide(value));
        });
    });
    EXPECT_EQ(written.toStdString(), "[0,166666666713,18446744073709551617,340282366920938463463374607431768211455]\n");
}

TEST(JsonWriter, AFailedWriteRaises)
{
    // The small array must raise nothing by itself, because an exception from that call would
    // escape the test body and fail it. The error is expected from Finish, once the device has
    // refused the bytes.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    TJsonWriter json(readOnly);
    json.Array([](TJsonWriter& elements) { elements.Integer(1); });
    EXPECT_THROW(json.Finish(), EJsonWriteError);
}

// The document as the exporter built it with Qt's JSON classes, kept here as the measure that
// the streamed document is held to.
QJsonObject Place(const QWidget& control)
{
    // Board, the prose and the pattern text each start from these four members and add their own.
    // For a child widget x() and y() count from its parent, not from the screen.
    return {{"left", control.x()}, {"top", control.y()}, {"width", control.width()}, {"height", control.height()}};
}

// An unreadable chunk gives JSON null, which keeps it apart from the strings "absent" and "none".
// There is no default case; the return after the switch covers a value outside the enumerators.
QJsonValue Format(const TChunkRecord& record)
{
    switch (record.Format) {
    case TChunkFormat::Absent: return "absent";
    case TChunkFormat::Unreadable: return QJsonValue::Null;
    case TChunkFormat::None: return "none";
    case TChunkFormat::Rle: return "rle";
    case TChunkFormat::Life105: return "life105";
    case TChunkFormat::Life106: return "life106";
    case TChunkFormat::Macrocell: return "macrocell";
    }
    return QJsonValue::Null;
}

// The live cells are the record's, whole, once the board has been given them; a board of more
// than two states lists every cell with its state too.
QJsonObject Board(const TCellDraw& view, const TChunkRecord& record)
{
    QJsonArray live;
    // The row comes first in the key so that the map's order runs row by row and from left to
    // right within a row. The pair is turned round again on output: a cell at x 5, y 2 in state 3
    // is kept under (2, 5) and written as [5,2,3].
    std::map<std::pair<int, int>, int> states;   // (row, column) -> state
    // A board that was not given its cells still reports its place and sizes, with an empty "live"
    // list.
    if (record.BoardShown) {
        record.Pattern.ForEachCell([&](const life::Cell& cell) {
            live.append(QJsonArray{cell.X, cell.Y});
            states[{cell.Y, cell.X}] = 1;
        });
        // Has to follow the pass above, which gives each live cell state 1; the states listed here
        // then overwrite that default.
        for (const life::StateCell& cell : record.Pattern.States)
            states[{cell.Y, cell.X}] = cell.State;
    }
    QJsonObject board = Place(view);
    board["boardWidth"] = view.BoardWidth();
    board["boardHeight"] = view.BoardHeight();
    board["cellSize"] = view.CellSize();
    board["live"] = live;
    // A pattern of two states gets no "states" member at all. One with more gets it even when the
    // board is not shown, as an empty array.
    if (record.Pattern.HighestState() > 1) {
        QJsonArray cells;
        for (const auto& [place, state] : states)
            cells.append(QJsonArray{place.second, place.first, state});
        board["states"] = cells;
    }
    return board;
}

QJsonObject QtDocumentJson(const TForm1& form, const std::optional<QString>& error)
{
    QJsonArray chunks;
    // Only numbers that both lists reach are visited, and counting starts at 1: with sizes 4 and 3
    // the loop sees 1 and 2. With either list empty it does not run.
    const std::size_t made = std::min(BoardViews.size(), MemoViews.size());
    for (std::size_t n = 1; n < made; ++n) {
        const TMemo* memo = MemoViews[n];
        const TCellDraw* view = BoardViews[n];
        // A skipped slot leaves a gap in the numbers but not in the array. With nothing at 2, the
        // chunks listed are 1 and 3 and the count is 2.
        if (!memo || !view)
            continue;
        QJsonObject prose = Place(*memo);
        prose["lineCount"] = memo->LineCount();
        const TChunkRecord& record = Document.Chunk(static_cast<int>(n));
        QJsonObject chunk{{"number", static_cast<int>(n)}, {"prose", prose}, {"format", Format(record)},
                          {"board", Board(*view, record)}};
        // This list may be shorter than the other two or hold null, so it has a check of its own.
        // Without a view the member is left out, not written as null.
        if (n < PatternTextViews.size() && PatternTextViews[n]) {
            QJsonObject text = Place(*PatternTextViews[n]);
            text["lineCount"] = PatternTextViews[n]->LineCount();
            chunk["patternText"] = text;
        }
        chunks.append(chunk);
    }
    // The order here does not reach the output, as QJsonObject sorts its keys: chunkCount, chunks,
    // closeEnabled, error, scrollBox, window.
    return {
        {"window", QJsonObject{{"width", form.Width()}, {"height", form.Height()}}},
        {"scrollBox", QJsonObject{{"width", form.ScrollBox1->width()}, {"height", form.ScrollBox1->height()}}},
        // The count of the chunks listed, also where an Open made fewer views than chunk files.
        {"chunkCount", static_cast<int>(chunks.size())},
        {"closeEnabled", form.close1->isEnabled()},
        {"error", error ? QJsonValue(*error) : QJsonValue(QJsonValue::Null)},
        {"chunks", chunks},
    };
}

void ExpectAsQtWritesIt(const TForm1& form)
{
    // Both sides get the same error, the last message shown, so a difference can come only from
    // how the document is written. The views and records are read from globals, so the fixture
    // that opened the document must still be alive.
    std::optional<QString> error;
    if (!FormFixture::Messages().isEmpty())
        error = FormFixture::Messages().last();
    const QByteArray streamed = Streamed([&](TJsonWriter& json) { WriteDocumentJson(json, form, error); });
    EXPECT_EQ(streamed, AsQtWritesIt(QJsonDocument(QtDocumentJson(form, error))));
}

TEST(DocumentJson, EverySampleIsWrittenAsQtWritesIt)
{
    // Found from this source file's own path, so the working directory does not matter, but the
    // source tree must still be in place when the test runs.
    const std::string folder = fs::path(__FILE__).parent_path().parent_path().string() + "/samples/";
    for (const fs::directory_entry& sample : fs::directory_iterator(folder)) {
        SCOPED_TRACE(sample.path().filename().string());
        FormFixture fixture;
        fixture.OpenPath(sample.path().string());
        ASSERT_TRUE(FormFixture::Messages().isEmpty());
        ASSERT_GT(ChunkCount, 1);
        ExpectAsQtWritesIt(fixture.Form());
    }
}

TEST(DocumentJson, OtherDocumentsAreWrittenAsQtWritesThem)
{
    // The budget is static and shared by all boards. One case lowers it, so the value is kept here
    // to be put back after each open.
    const std::size_t budget = TCellDraw::CellMemoryBudget;
    const struct {
        const char* name;
        std::function<void(FormFixture&)> open;
        bool fails;
    } cases[] = {
        {"no document", [](FormFixture&) {}, false},
        {"an empty collection", [](FormFixture& fixture) { fixture.Open(""); }, false},
        {"Cyrillic prose and a board too large to hold",
         [](FormFixture& fixture) {
             // The size line claims 9000 by 3 although the pattern spans only 3 by 3. The case
             // expects no message, so such a board must not count as an error.
             fixture.Open("\xc3\xeb\xb3\xf6\xe5\xf0\xe8\xed \"\xb2\" \\\r\nx = 9000, y = 3\r\nbo$2bo$3o!\r\n\xea\xb3\xed\xe5\xf6\r\n");
         },
         false},
        {"an error naming a missing file in Cyrillic",
         [](FormFixture& fixture) { fixture.OpenPath(fixture.Temp() / "Планер \"1\"\t.txt"); }, true},
        {"pattern lines without a board, a wide pattern and one of three states",
         [](FormFixture& fixture) {
             // The first pattern has no size line. The wide row adds up to its declared width, 2 +
             // 798 + 2 = 802, and the last pattern's third state brings in the "states" member.
             fixture.Open("A blinker without its size line\r\n3o!\r\nWide\r\nx = 802, y = 2\r\n2o798b2o$2o798b2o!\r\n"
                          "Three states\r\nx = 3, y = 2, rule = B2/S/C3\r\n.AB$BA.!\r\n");
         },
         false},
        {"an Open that failed part-way",
         [](FormFixture& fixture) {
             // Room for the cells of one glider's board (41 bytes), not of two.
             TCellDraw::CellMemoryBudget = TCellDraw::CellMemoryInUse() + 60;
             // The first board takes 41 of the 60 spare bytes and leaves 19, too few for the
             // second, so the Open fails with part of its views made.
             fixture.Open(Repeat("Glider\r\nbo$2bo$3o!\r\n", 3));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormFixture fixture;
        c.open(fixture);
        // Put back before the checks, so that the next case opens with the full budget whatever
        // this one reports.
        TCellDraw::CellMemoryBudget = budget;
        EXPECT_EQ(!FormFixture::Messages().isEmpty(), c.fails) << FormFixture::Messages().join("\n").toStdString();
        ExpectAsQtWritesIt(fixture.Form());
    }
}

} // namespace
