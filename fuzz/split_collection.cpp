// Fuzzes IsPatternLine together with SplitCollection on a real collection file and a real
// scratch folder. The input is the collection's bytes. Checked after every split:
// - IsPatternLine gives every delivered line the answer of the rule written out plainly, read
//   as Windows-1251 and as UTF-8;
// - the collection's encoding and the kind of every line are those of the split written out
//   plainly (tests/support/SplitModel.h), runs below header lines included, and so is the way
//   each pattern chunk file's lines were taken;
// - the scratch folder holds exactly N.txt for N = 1..ChunkCount, N.lif for N = 1..ChunkCount-1,
//   and ChunkCount.lif only when the last line is a pattern line; nothing else;
// - ChunkCount is 1 plus the number of places where a pattern line is followed by a prose line;
// - 1.txt is empty exactly when there is no line or the first is a pattern line; every other
//   file holds at least one line;
// - every line of N.txt is prose and every line of N.lif pattern, by the model;
// - 1.txt, 1.lif, 2.txt, ... concatenated are exactly the delivered lines, each with CR LF.

#include "document/PatternLine.h"
#include "FuzzSupport.h"
#include "support/LineModel.h"
#include "support/SplitModel.h"

#include "app/Globals.h"
#include "document/Document.h"
#include "document/SplitCollection.h"
#include "platform/FileDescriptor.h"
#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace {

// The lines of a chunk file: each must end with CR LF.
std::vector<std::string> ChunkLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        FUZZ_CHECK(end != std::string::npos);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::set<std::string> ScratchNames()
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder()))
        names.insert(entry.path().filename().string());
    return names;
}

void EmptyScratchFolder()
{
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder()))
        fs::remove(entry.path());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AppDir = FuzzFolder() + "/";
    fs::create_directory(ScratchFolder());
    return 0;
}

// Every chunk file costs a create and a close, so long inputs slow the search without reaching
// anything new: the splitter does nothing by size, and the refills of the reader's buffer are
// the line reader fuzzer's part.
constexpr std::size_t kMaxInput = 512;
// The buffer and the longest line held of the split that takes lines piece by piece.
constexpr std::size_t kPieceBuffer = 7;
constexpr std::size_t kPieceHeld = 3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return -1;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const std::string collection = FuzzFolder() + "/collection.txt";
    WriteFuzzFile(collection, bytes);

    const std::vector<std::string> lines = ModelLines(bytes);
    const TModelSplit model = ModelSplit(lines);
    const std::vector<bool>& kinds = model.Pattern;
    int toProse = 0;
    std::vector<TPatternRun> runs(1, TPatternRun::Classified);   // of each pattern chunk, by number
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(IsPatternLine(lines[i]) == ModelIsPatternLine(lines[i]));
        FUZZ_CHECK(IsPatternLine(lines[i], TTextEncoding::Windows1251) == ModelIsPatternLine(lines[i]));
        if (model.Encoding == TTextEncoding::Utf8)
            FUZZ_CHECK(IsPatternLine(lines[i], TTextEncoding::Utf8) == ModelIsPatternLineUtf8(lines[i]));
        // The same answers from the line fed in pieces of a few bytes.
        TLineClasses classes;
        for (std::size_t at = 0; at < lines[i].size(); at += kPieceHeld)
            classes.Feed(std::string_view(lines[i]).substr(at, kPieceHeld));
        FUZZ_CHECK(classes.IsPatternLine(TTextEncoding::Windows1251) == ModelIsPatternLine(lines[i]));
        if (model.Encoding == TTextEncoding::Utf8)
            FUZZ_CHECK(classes.IsPatternLine(TTextEncoding::Utf8) == ModelIsPatternLineUtf8(lines[i]));
        FUZZ_CHECK(classes.HasByteAboveAscii() == HasByteAboveAscii(lines[i]));
        if (i > 0 && kinds[i - 1] && !kinds[i]) {
            ++toProse;
            runs.resize(static_cast<std::size_t>(toProse) + 1, TPatternRun::Classified);
        }
        if (kinds[i] && (i == 0 || !kinds[i - 1]))
            runs.back() = model.Run[i];
    }

    // Once as the viewer splits, and once through a small buffer with lines held only up to a
    // few bytes, so that most lines are taken piece by piece and read again when written.
    for (const bool pieces : {false, true}) {
        EmptyScratchFolder();
        ChunkCount = -7;
        Document = TDocument();
        if (pieces) {
            TTextReader reader(collection, kPieceBuffer);
            const TFileDescriptor folder(::open(ScratchFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            SplitCollection(reader, {folder.Get(), ScratchFolder()}, {}, kPieceHeld);
        } else {
            SplitCollection(collection);
        }
        FUZZ_CHECK(ChunkCount == 1 + toProse);
        FUZZ_CHECK(Document.Encoding == model.Encoding);
        for (int n = 1; n <= ChunkCount; ++n)
            FUZZ_CHECK(Document.RunOf(n) == runs[static_cast<std::size_t>(n) - 1]);

        std::set<std::string> expectedNames;
        for (int n = 1; n <= ChunkCount; ++n) {
            expectedNames.insert(std::to_string(n) + ".txt");
            if (n < ChunkCount || (!kinds.empty() && kinds.back()))
                expectedNames.insert(std::to_string(n) + ".lif");
        }
        FUZZ_CHECK(ScratchNames() == expectedNames);

        std::string joined;
        std::string expectedJoined;
        for (const std::string& line : lines)
            expectedJoined += line + "\r\n";
        for (int n = 1; n <= ChunkCount; ++n) {
            for (const bool pattern : {false, true}) {
                const std::string name = ChunkFileName(n, pattern ? ".lif" : ".txt");
                if (!fs::exists(name))
                    continue;
                const std::string content = ReadFuzzFile(name);
                const bool firstMayBeEmpty = n == 1 && !pattern;
                if (firstMayBeEmpty)
                    FUZZ_CHECK(content.empty() == (lines.empty() || kinds.front()));
                else
                    FUZZ_CHECK(!content.empty());
                joined += content;
            }
        }
        FUZZ_CHECK(joined == expectedJoined);
        // Every line went to a chunk file of its kind: cut where the model's kinds change.
        for (int n = 1, i = 0; n <= ChunkCount; ++n)
            for (const bool pattern : {false, true}) {
                const std::string name = ChunkFileName(n, pattern ? ".lif" : ".txt");
                if (!fs::exists(name))
                    continue;
                for (const std::string& line : ChunkLines(ReadFuzzFile(name))) {
                    FUZZ_CHECK(static_cast<std::size_t>(i) < lines.size() && kinds[static_cast<std::size_t>(i)] == pattern);
                    FUZZ_CHECK(line == lines[static_cast<std::size_t>(i)]);
                    ++i;
                }
            }
    }
    Document = TDocument();
    return 0;
}
