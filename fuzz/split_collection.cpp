// Fuzzes IsPatternLine together with SplitCollection on a real collection file and a real
// scratch folder. The input is the collection's bytes. Checked after every split:
// - IsPatternLine gives every delivered line the answer of the rule written out plainly;
// - the scratch folder holds exactly N.txt for N = 1..ChunkCount, N.lif for N = 1..ChunkCount-1,
//   and ChunkCount.lif only when the last line is a pattern line; nothing else;
// - ChunkCount is 1 plus the number of places where a pattern line is followed by a prose line;
// - 1.txt is empty exactly when there is no line or the first is a pattern line; every other
//   file holds at least one line;
// - every line of N.txt is prose and every line of N.lif pattern;
// - 1.txt, 1.lif, 2.txt, ... concatenated are exactly the delivered lines, each with CR LF.

#include "document/PatternLine.h"
#include "FuzzSupport.h"
#include "support/LineModel.h"

#include "app/Globals.h"
#include "document/SplitCollection.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The classifier's rule, one search per marker and one for the forbidden bytes.
bool ModelIsPatternLine(std::string_view line)
{
    static constexpr std::string_view kMarkers[] = {"#L", "$", ".", "*", "o", "0", "b", "O"};
    static constexpr std::string_view kForbidden =
        "\xE9\xF6\xF3\xEA\xE5\xED\xE3\xF8\xF9\xE7\xF5\xBF"   // small Cyrillic, keyboard row 1
        "\xF4\xB3\xE2\xE0\xEF\xF0\xEE\xEB\xE4\xE6\xBA"       // row 2
        "\xFF\xF7\xF1\xEC\xE8\xF2\xFC\xE1\xFE"               // row 3
        "acdefghijklmnpqrstuvwxyz"                           // small Latin but b and o
        ":/[];,(@\\";
    bool marker = false;
    for (const std::string_view m : kMarkers)
        marker = marker || line.find(m) != std::string_view::npos;
    return marker && line.find_first_of(kForbidden) == std::string_view::npos;
}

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInput)
        return -1;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const std::string collection = FuzzFolder() + "/collection.txt";
    WriteFuzzFile(collection, bytes);
    EmptyScratchFolder();

    const std::vector<std::string> lines = ModelLines(bytes);
    std::vector<bool> kinds;
    int toProse = 0;
    for (const std::string& line : lines) {
        const bool pattern = IsPatternLine(line);
        FUZZ_CHECK(pattern == ModelIsPatternLine(line));
        if (!kinds.empty() && kinds.back() && !pattern)
            ++toProse;
        kinds.push_back(pattern);
    }

    ChunkCount = -7;
    SplitCollection(collection);
    FUZZ_CHECK(ChunkCount == 1 + toProse);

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
            for (const std::string& line : ChunkLines(content))
                FUZZ_CHECK(IsPatternLine(line) == pattern);
            joined += content;
        }
    }
    FUZZ_CHECK(joined == expectedJoined);
    return 0;
}
