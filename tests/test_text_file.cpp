// The line reading every text file goes through, the writer of the chunk files, and the errors
// both raise.

#include "platform/EInOutError.h"
#include "platform/TextFile.h"
#include "support/LineModel.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

std::vector<std::string> ReadAllLines(const std::string& path, std::size_t bufferSize = TTextReader::kBufferSize)
{
    TTextReader reader(path, bufferSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line))
        lines.emplace_back(line);
    reader.Close();
    return lines;
}

std::vector<std::string> LinesOf(const std::string& bytes, std::size_t bufferSize = TTextReader::kBufferSize)
{
    TempFolder folder;
    return ReadAllLines(folder.Write("in.txt", bytes), bufferSize);
}

// The same bytes read from memory, as the Open reads the chunk files its split kept.
std::vector<std::string> LinesInMemory(const std::string& bytes)
{
    TTextReader reader(TTextBytes{bytes}, "in memory");
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line))
        lines.emplace_back(line);
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineReading : public testing::TestWithParam<LineCase> {};

// Tiny buffers put a refill at every place of every case: inside a line, a run of blanks, a CR LF.
TEST_P(LineReading, DeliversTheExpectedLines)
{
    for (const std::size_t bufferSize : {TTextReader::kBufferSize, std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5)})
        EXPECT_EQ(LinesOf(GetParam().bytes, bufferSize), GetParam().lines) << "buffer of " << bufferSize;
    EXPECT_EQ(LinesInMemory(GetParam().bytes), GetParam().lines) << "in memory";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineReading,
    testing::Values(
        LineCase{"LfEnds", "one\ntwo\n", {"one", "two"}},
        LineCase{"CrLfEnds", "one\r\ntwo\r\n", {"one", "two"}},
        LineCase{"LoneCrEnds", "one\rtwo\r", {"one", "two"}},
        LineCase{"MixedEnds", "a\r\nb\nc\rd\r\ne", {"a", "b", "c", "d", "e"}},
        LineCase{"LfCrIsTwoEndsAndCrCrLfToo", "a\n\rb\r\r\nc", {"a", "b", "c"}},
        LineCase{"NoFinalLineEnd", "first\nlast", {"first", "last"}},
        LineCase{"BlankLinesVanish", "a\n\n\r\n \t \r\n\n\nb\n\n", {"a", "b"}},
        LineCase{"LeadingBlanksAndTabsDropped", "   indented\n\t\ttabbed\n \t mixed", {"indented", "tabbed", "mixed"}},
        LineCase{"LeadingNulAndControlBytesDropped", "\0\x01\x1A\x1Fx\n\x7Fy\n"s, {"x", "\x7Fy"}},
        LineCase{"TrailingBlanksAndControlBytesKept", "a  \nb\t\0\x01\r\n"s, {"a  ", "b\t\0\x01"s}},
        LineCase{"InnerBlanksKept", "x = 3, y = 2\n", {"x = 3, y = 2"}},
        LineCase{"HighBytesAreNotWhiteSpace", "\xA0\xCF\xF0\xE8\n\xFF", {"\xA0\xCF\xF0\xE8", "\xFF"}},
        LineCase{"EmptyFile", "", {}},
        LineCase{"OnlyWhiteSpace", " \t\r\n\n\r\0\x1A \x0B\x0C"s, {}},
        LineCase{"SingleByte", "!", {"!"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LineReading, LineOfSeveralMiBArrivesWhole)
{
    std::string big(5 * 1024 * 1024 + 17, 'o');
    for (std::size_t i = 100; i < big.size(); i += 977)
        big[i] = ' ';
    EXPECT_EQ(LinesOf(big + "\r\nnext\r\n"), (std::vector<std::string>{big, "next"}));
}

// With a line limit, a line that spans refills keeps one byte past the limit and no more; the
// reader goes on to its end, and the lines around it arrive as without a limit.
TEST(LineReading, ALineLimitCutsOnlyLinesThatSpanRefillsAndPassTheLimit)
{
    TempFolder folder;
    const std::string path = folder.Write("in.txt", "short\r\n" + std::string(100, 'L') + "\r\n" + std::string(10, 'm') +
                                                         "\r\n" + std::string(11, 'n') + "\r\nlast" + std::string(30, 'z'));
    for (const std::size_t bufferSize : {std::size_t(3), std::size_t(7), std::size_t(64)}) {
        SCOPED_TRACE("buffer of " + std::to_string(bufferSize));
        TTextReader reader(path, bufferSize);
        reader.SetLineLimit(10);
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.NextLine(line))
            lines.emplace_back(line);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], "short");
        EXPECT_EQ(lines[1], std::string(11, 'L'));
        EXPECT_EQ(lines[2], std::string(10, 'm'));
        EXPECT_EQ(lines[3].substr(0, 11), std::string(11, 'n'));
        EXPECT_EQ(lines[4].substr(0, 11), "last" + std::string(7, 'z'));
    }
}

// The read buffer ends at BufferSize; every way a line end or a run of blanks can straddle it.
TEST(LineReading, LineEndsSplitAcrossTheBufferBoundary)
{
    const std::size_t edge = TTextReader::kBufferSize;
    const std::string head(edge - 1, 'a');   // leaves one byte of the first read
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CrLastByteOfTheRead_LfFirstOfTheNext", head + "\r\nb", {head, "b"}},
        {"LoneCrLastByteOfTheRead", head + "\rb", {head, "b"}},
        {"CrLastByteOfTheFile", head + "\r", {head}},
        {"LfFirstByteOfTheNextRead", head + "a\nb", {head + "a", "b"}},
        {"CrLfCrLfAcrossTheEdge", head + "\r\n\r\nb", {head, "b"}},
        {"LineEndsExactlyAtTheEdge", head + "a", {head + "a"}},
        {"BlanksAcrossTheEdge", std::string(edge - 3, 'c') + "\r\n" + std::string(40, ' ') + "d", {std::string(edge - 3, 'c'), "d"}},
        {"LineAcrossTheEdge", "x\r\n" + std::string(edge, 'e') + "\r\n", {"x", std::string(edge, 'e')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.name;
}

// The reader looks at 64 bytes at a time and indexes a few KiB at a time: random text of
// short and long lines, runs of blanks and every kind of line end, against the plain reading,
// with buffers that put the refills at ever different places in those blocks.
TEST(LineReading, MatchesThePlainReadingOfRandomText)
{
    std::mt19937 random(20261222);
    const std::string alphabet = "ab \t\r\n\0\x01\x1F!\x7F\xA0\xFF"s;
    std::string bytes;
    while (bytes.size() < 600'000) {
        // Mostly text with a few blanks; now and then a long line or a long run of blanks.
        const int kind = static_cast<int>(random() % 16);
        const std::size_t length = kind == 0 ? random() % 5000 : random() % 90;
        const char fill = kind == 1 ? ' ' : kind == 2 ? '\n' : 0;
        for (std::size_t i = 0; i < length; ++i)
            bytes += fill ? fill : random() % 4 ? 'x' : alphabet[random() % alphabet.size()];
        bytes += "\r\n\n\r"[random() % 4];
    }
    const std::vector<std::string> expected = ModelLines(bytes);
    for (const std::size_t bufferSize : {TTextReader::kBufferSize, std::size_t(65536 + 13), std::size_t(4097), std::size_t(700), std::size_t(63)})
        EXPECT_EQ(LinesOf(bytes, bufferSize), expected) << "buffer of " << bufferSize;
    EXPECT_EQ(LinesInMemory(bytes), expected) << "in memory";
}

// Text in which every byte starts or ends a line, the most bounds the index can be given, read
// from memory and through buffers of sizes around the 64-byte block and the few KiB indexed at a
// time, whose refills leave a line's start waiting for its end.
TEST(LineReading, ALineEveryTwoBytesFitsTheIndex)
{
    for (const std::size_t size : {1, 2, 63, 64, 65, 127, 128, 129, 4095, 4096, 4097, 8193}) {
        std::string bytes;
        while (bytes.size() < 3 * size + 1)
            bytes += bytes.size() % 2 ? '\n' : 'x';
        const std::vector<std::string> expected = ModelLines(bytes);
        EXPECT_EQ(LinesInMemory(bytes.substr(0, size)), ModelLines(bytes.substr(0, size))) << size << " bytes in memory";
        EXPECT_EQ(LinesOf(bytes, size), expected) << "buffer of " << size;
    }
}

TEST(LineReading, TheEndOfTheFileStaysTheEnd)
{
    TempFolder folder;
    TTextReader reader(folder.Write("in.txt", "\r\n  !rest\r\n \r\n"));
    std::string_view line;
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, "!rest");
    EXPECT_FALSE(reader.NextLine(line));
    EXPECT_FALSE(reader.NextLine(line));
}

TEST(TextWriter, EveryLineEndsInCrLfAndBytesStayAsTheyAre)
{
    TempFolder folder;
    const std::string path = folder / "out.txt";
    TTextWriter writer(path);
    writer.WriteLine("plain");
    writer.WriteLine("");
    writer.WriteLine("trailing  ");
    writer.WriteLine("\xCF\xF0\xE8\0\x01"s);
    writer.Close();
    EXPECT_EQ(ReadBytes(path), "plain\r\n\r\ntrailing  \r\n\xCF\xF0\xE8\0\x01\r\n"s);
}

TEST(TextWriter, CreatingEmptiesALongerExistingFile)
{
    TempFolder folder;
    const std::string path = folder.Write("out.txt", std::string(10000, 'z'));
    TTextWriter(path).Close();
    EXPECT_EQ(ReadBytes(path), "");
    TTextWriter writer(path);
    writer.WriteLine("x");
    writer.Close();
    EXPECT_EQ(ReadBytes(path), "x\r\n");
}

TEST(TextWriter, LinesLongerThanTheBufferKeepTheirOrder)
{
    TempFolder folder;
    const std::string path = folder / "out.txt";
    const std::string big(3 * TTextReader::kBufferSize + 5, 'b');
    TTextWriter writer(path);
    writer.WriteLine("before");
    writer.WriteLine(big);
    writer.WriteLine("after");
    writer.Close();
    EXPECT_EQ(ReadBytes(path), "before\r\n" + big + "\r\nafter\r\n");
    EXPECT_EQ(ReadAllLines(path), (std::vector<std::string>{"before", big, "after"}));
}

TEST(TextWriter, AWriterLeftWithoutCloseKeepsWhatWasWritten)
{
    TempFolder folder;
    const std::string path = folder / "out.txt";
    try {
        TTextWriter writer(path);
        writer.WriteLine("kept");
        throw EInOutError("a later step failed");
    } catch (const EInOutError&) {
    }
    EXPECT_EQ(ReadBytes(path), "kept\r\n");
}

// The exception's message: "Cannot <action> '<path>': <the system's reason>".
std::string MessageOf(int error, const char* action, const std::string& path)
{
    return std::string("Cannot ") + action + " '" + path + "': " + std::strerror(error);
}

template <class Body>
std::string ErrorOf(Body body)
{
    try {
        body();
    } catch (const EInOutError& error) {
        return error.what();
    }
    return "no error";
}

TEST(TextFileErrors, MissingFileAndMissingFolder)
{
    TempFolder folder;
    const std::string missing = folder / "missing.txt";
    EXPECT_EQ(ErrorOf([&] { TTextReader reader(missing); }), MessageOf(ENOENT, "open", missing));
    const std::string inMissingFolder = folder / "nowhere/1.txt";
    EXPECT_EQ(ErrorOf([&] { TTextWriter writer(inMissingFolder); }), MessageOf(ENOENT, "create", inMissingFolder));
}

TEST(TextFileErrors, ASymbolicLinkInTheFilesPlaceIsNotWrittenThrough)
{
    TempFolder folder;
    const std::string outside = folder.Write("outside.txt", "keep me");
    const std::string link = folder / "1.txt";
    ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);
    EXPECT_EQ(ErrorOf([&] { TTextWriter writer(link); }), MessageOf(ELOOP, "create", link));
    EXPECT_EQ(ReadBytes(outside), "keep me");
}

TEST(TextFileErrors, AFolderIsNoFile)
{
    TempFolder folder;
    EXPECT_EQ(ErrorOf([&] { TTextReader reader(folder.Path()); }), MessageOf(EISDIR, "open", folder.Path()));
    EXPECT_EQ(ErrorOf([&] { TTextWriter writer(folder.Path()); }), MessageOf(EISDIR, "create", folder.Path()));
}

// In a folder held by its descriptor, a file is read only when it is an ordinary file there, and
// made anew in place of whatever stands under its name, which is never written through.
TEST(TextFileInAFolder, ReadsOnlyOrdinaryFilesAndWritesNothingThrough)
{
    TempFolder folder;
    const std::string outside = folder.Write("outside.txt", "keep me\r\n");
    ASSERT_EQ(::mkdir((folder / "in").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (folder / "in/link.txt").c_str()), 0);
    ASSERT_EQ(::link(outside.c_str(), (folder / "in/second name.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder / "in/pipe.txt").c_str(), 0600), 0);
    const TFileDescriptor in(::open((folder / "in").c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(in);
    const auto read = [&](const char* name) {
        TTextReader reader(in.Get(), name, "shown/" + std::string(name));
        std::string_view line;
        return reader.NextLine(line) ? std::string(line) : std::string("no line");
    };
    EXPECT_EQ(ErrorOf([&] { read("link.txt"); }), MessageOf(ELOOP, "open", "shown/link.txt"));
    EXPECT_EQ(ErrorOf([&] { read("pipe.txt"); }), "Cannot open 'shown/pipe.txt': it is not an ordinary file");
    EXPECT_EQ(read("second name.txt"), "keep me");

    for (const char* name : {"link.txt", "second name.txt", "pipe.txt"}) {
        SCOPED_TRACE(name);
        TTextWriter writer(in.Get(), name, name);
        writer.WriteLine("new");
        writer.Close();
        EXPECT_EQ(read(name), "new");
    }
    EXPECT_EQ(ReadBytes(outside), "keep me\r\n");
}

// A reader limited to a size reads no further, tells a file (or bytes in memory) that held more,
// and reads again from the start after a rewind.
TEST(TextFileInAFolder, ASizeLimitEndsTheFileAndARewindStartsItAgain)
{
    TempFolder folder;
    const std::string bytes = "first\r\nsecond\r\nthird\r\n";
    const std::string path = folder.Write("in.txt", bytes);
    for (const bool inMemory : {false, true}) {
        for (const auto& [limit, lines, overran] : {std::tuple{std::uint64_t{15}, 2, true}, std::tuple{std::uint64_t{22}, 3, false},
                                                    std::tuple{std::uint64_t{100}, 3, false}, std::tuple{std::uint64_t{0}, 0, true}}) {
            SCOPED_TRACE((inMemory ? "in memory, " : "file, ") + std::to_string(limit));
            TTextReader reader = inMemory ? TTextReader(TTextBytes{bytes}, path)
                                          : TTextReader(TFileDescriptor(::open(path.c_str(), O_RDONLY)), path);
            reader.SetSizeLimit(limit);
            for (int pass = 0; pass < 2; ++pass) {
                int count = 0;
                std::string_view line;
                while (reader.NextLine(line))
                    ++count;
                EXPECT_EQ(count, lines);
                EXPECT_EQ(reader.Overran(), overran);
                EXPECT_EQ(reader.BytesRead(), std::min<std::uint64_t>(limit, 22));
                reader.Rewind();
            }
        }
    }
}

struct PermissionCase {
    std::string path;
    bool write;
    std::string expected;
};

int TryWithoutPermission(void* context)
{
    auto& c = *static_cast<PermissionCase*>(context);
    const std::string message = ErrorOf([&] {
        if (c.write) {
            TTextWriter writer(c.path);
        } else {
            TTextReader reader(c.path);
        }
    });
    return message == c.expected ? 0 : 1;
}

TEST(TextFileErrors, NoPermission)
{
    TempFolder folder;
    const std::string lockedFolder = folder / "locked";
    ASSERT_EQ(::mkdir(lockedFolder.c_str(), 0555), 0);
    PermissionCase create{lockedFolder + "/1.txt", true, MessageOf(EACCES, "create", lockedFolder + "/1.txt")};
    EXPECT_EQ(RunWithoutPrivileges(TryWithoutPermission, &create), 0) << create.expected;

    const std::string unreadable = folder.Write("secret.txt", "x\n");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0200), 0);
    PermissionCase open{unreadable, false, MessageOf(EACCES, "open", unreadable)};
    EXPECT_EQ(RunWithoutPrivileges(TryWithoutPermission, &open), 0) << open.expected;
}

TEST(TextFileErrors, FailedWriteIsReportedAtClose)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    TTextWriter writer("/dev/full");
    writer.WriteLine("lost");
    EXPECT_EQ(ErrorOf([&] { writer.Close(); }), MessageOf(ENOSPC, "write", "/dev/full"));
}

TEST(TextFileErrors, FailedReadIsReported)
{
    // Reading a process's memory at address 0 fails with an input/output error.
    const std::string path = "/proc/self/mem";
    if (::access(path.c_str(), R_OK) != 0)
        GTEST_SKIP() << "no " << path;
    TTextReader reader(path);
    std::string_view line;
    EXPECT_EQ(ErrorOf([&] { reader.NextLine(line); }), MessageOf(EIO, "read", path));
}

} // namespace
