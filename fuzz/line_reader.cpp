// Fuzzes TTextReader: the lines it delivers from a real file must be exactly the lines of the
// plain model of the line reading.
//
// Input: byte 0 is the reader's buffer size (0 for the normal one), the rest is the file. A
// buffer of a few bytes puts refills everywhere: inside a line, inside a run of blanks, between
// the CR and the LF of one line end. The file is read a second time with a small line limit: a
// line no longer than it arrives whole, a longer one as a beginning of it past the limit; and a
// third time so, with the rest of every other line taken through NextPiece, which must make it
// whole, and a Seek to the Position after a line in the middle, which must go on from there.

#include "FuzzSupport.h"
#include "support/LineModel.h"

#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return -1;
    const std::size_t bufferSize = data[0] == 0 ? TTextReader::kBufferSize : data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const std::string path = FuzzFolder() + "/collection.txt";
    WriteFuzzFile(path, bytes);

    const std::vector<std::string> expected = ModelLines(bytes);
    TTextReader reader(path, bufferSize);
    std::string_view line;
    std::size_t count = 0;
    while (reader.NextLine(line)) {
        FUZZ_CHECK(count < expected.size());
        FUZZ_CHECK(line == expected[count]);
        ++count;
    }
    FUZZ_CHECK(count == expected.size());
    // The end stays the end.
    FUZZ_CHECK(!reader.NextLine(line));
    reader.Close();

    const std::size_t limit = 1 + data[0] % 16;
    TTextReader limited(path, bufferSize);
    limited.SetLineLimit(limit);
    count = 0;
    while (limited.NextLine(line)) {
        FUZZ_CHECK(count < expected.size());
        const std::string& whole = expected[count];
        FUZZ_CHECK(whole.starts_with(line));
        FUZZ_CHECK(line.size() == whole.size() || line.size() > limit);
        ++count;
    }
    FUZZ_CHECK(count == expected.size());
    limited.Close();

    TTextReader pieces(path, bufferSize);
    pieces.SetLineLimit(limit);
    const std::size_t middle = expected.size() / 2;
    std::uint64_t resume = 0;
    count = 0;
    while (pieces.NextLine(line)) {
        FUZZ_CHECK(count < expected.size());
        if (count % 2 == 1 || count == middle) {
            std::string gathered(line);
            std::string_view piece;
            while (pieces.NextPiece(piece))
                gathered += piece;
            FUZZ_CHECK(gathered == expected[count]);
            if (count == middle)
                resume = pieces.Position();
        }
        ++count;
    }
    FUZZ_CHECK(count == expected.size());
    if (middle < expected.size()) {
        pieces.Seek(resume);
        for (count = middle + 1; pieces.NextLine(line); ++count) {
            FUZZ_CHECK(count < expected.size());
            FUZZ_CHECK(expected[count].starts_with(line));
        }
        FUZZ_CHECK(count == expected.size());
    }
    pieces.Close();
    return 0;
}
