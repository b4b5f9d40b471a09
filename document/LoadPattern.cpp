// LoadPattern: hands a chunk's pattern chunk file to the reader of its notation. A run the split
// took below a header line has the header's notation. Other pattern lines are told apart by
// the characters and character pairs that occur anywhere in the file, RLE from Life 1.05: no
// header or comment is interpreted, and it makes no difference on which line a character
// stands. The pattern fuzzer holds the verdict against the plain one in
// tests/support/PatternModel.cpp.

#include "document/LoadPattern.h"

#include "document/ChunkBytes.h"
#include "document/Document.h"
#include "document/PatternNotes.h"
#include "document/ReadLife105.h"
#include "document/ReadLife106.h"
#include "document/ReadMacrocell.h"
#include "document/ReadRle.h"
#include "platform/EInOutError.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace {

// The twelve detection flags: the four RLE characters, and the eight Life 1.05 pairs in their
// four kinds (asterisk, small o, digit zero, capital O), each kind in both orders.
struct TDetectionFlags {
    bool Dollar = false, SmallB = false, Bang = false, SmallO = false;
    bool DotAsterisk = false, AsteriskDot = false;
    bool DotSmallO = false, SmallODot = false;
    bool DotZero = false, ZeroDot = false;
    bool DotCapitalO = false, CapitalODot = false;

    void SeeCharacter(char c)
    {
        switch (c) {
        case '$': Dollar = true; break;
        case 'b': SmallB = true; break;
        case '!': Bang = true; break;
        case 'o': SmallO = true; break;
        default: break;
        }
    }

    void SeePair(char first, char second)
    {
        if (first == '.') {
            switch (second) {
            case '*': DotAsterisk = true; break;
            case 'o': DotSmallO = true; break;
            case '0': DotZero = true; break;
            case 'O': DotCapitalO = true; break;
            default: break;
            }
        } else if (second == '.') {
            switch (first) {
            case '*': AsteriskDot = true; break;
            case 'o': SmallODot = true; break;
            case '0': ZeroDot = true; break;
            case 'O': CapitalODot = true; break;
            default: break;
            }
        }
    }

    // A pair never spans two lines: the last character of a line starts none.
    void SeeLine(std::string_view line)
    {
        for (std::size_t p = 0; p < line.size(); ++p) {
            SeeCharacter(line[p]);
            if (p + 1 < line.size())
                SeePair(line[p], line[p + 1]);
        }
    }

    // RLE needs all four characters; Life 1.05 needs both orders of one kind, and two kinds do
    // not combine. A file that meets both rules is RLE.
    TPatternFormat Verdict() const
    {
        if (Dollar && SmallB && Bang && SmallO)
            return TPatternFormat::Rle;
        if ((DotAsterisk && AsteriskDot) || (DotSmallO && SmallODot) || (DotZero && ZeroDot)
            || (DotCapitalO && CapitalODot))
            return TPatternFormat::Life105;
        return TPatternFormat::None;
    }
};

} // namespace

TPatternFormat DetectPatternFormat(const std::string& fileName)
{
    TTextReader file(fileName);
    const TPatternFormat verdict = DetectPatternFormat(file);
    file.Close();
    return verdict;
}

TPatternFormat DetectPatternFormat(TTextReader& file)
{
    TDetectionFlags flags;
    std::string_view line;
    // The whole file is read, even once the verdict can no longer change.
    while (file.NextLine(line))
        flags.SeeLine(line);
    return flags.Verdict();
}

namespace {

// The notation of the open file, read to its end when the detection decides it.
TChunkFormat FormatOf(TPatternRun run, TTextReader& file)
{
    switch (run) {
    case TPatternRun::HeadedRle: return TChunkFormat::Rle;
    case TPatternRun::Life106: return TChunkFormat::Life106;
    case TPatternRun::Macrocell: return TChunkFormat::Macrocell;
    case TPatternRun::Classified: break;
    }
    switch (DetectPatternFormat(file)) {
    case TPatternFormat::Rle: return TChunkFormat::Rle;
    case TPatternFormat::Life105: return TChunkFormat::Life105;
    case TPatternFormat::None: break;
    }
    return TChunkFormat::None;
}

TPattern DecodePattern(TChunkFormat format, TPatternRun run, TTextReader& file, std::size_t memoryLimit)
{
    switch (format) {
    case TChunkFormat::Rle:
        return run == TPatternRun::HeadedRle ? DecodeHeadedRle(file, memoryLimit) : DecodeRle(file, memoryLimit);
    case TChunkFormat::Life105: return DecodeLife105(file, memoryLimit);
    case TChunkFormat::Life106: return DecodeLife106(file, memoryLimit);
    case TChunkFormat::Macrocell: return DecodeMacrocell(file, memoryLimit);
    default: return {};
    }
}

// The verdict and the pattern of the file `open` gives, opened once: read for the verdict, then
// from its start again for the pattern. The verdict is recorded as it is reached: a file the
// detection cannot read stays "unreadable" in the document's record.
template <class Open>
void LoadInto(int number, Open open)
{
    TChunkRecord& record = Document.Chunk(number);
    record.Format = TChunkFormat::Unreadable;
    const TPatternRun run = Document.RunOf(number);
    TTextReader file = open();
    record.Format = FormatOf(run, file);
    if (!record.HasBoard()) {
        file.Close();
        return;
    }
    file.Rewind();
    // Each pattern may take what the patterns before it leave of the document's share.
    const std::size_t left = TDocument::kPatternMemory - std::min(Document.PatternMemory, TDocument::kPatternMemory);
    try {
        record.Pattern = DecodePattern(record.Format, run, file, std::min(kPatternMemoryLimit, left));
    } catch (const TPatternTooLarge& error) {
        throw TPatternTooLarge("Chunk " + std::to_string(number) + ": " + error.what());
    }
    file.Close();
    Document.PatternMemory += record.Pattern.Live.MemoryUsed() + record.Pattern.States.capacity() * sizeof(life::StateCell);
    FindPatternNotes(record);
}

} // namespace

void LoadPattern(const std::string& fileName, int number)
{
    // A missing file is the ordinary case of a chunk without pattern lines.
    Document.Chunk(number).Format = TChunkFormat::Absent;
    if (!FileExists(fileName))
        return;
    LoadInto(number, [&] { return TTextReader(fileName); });
}

void LoadPattern(const TChunkFolder& folder, const std::string& name, int number)
{
    Document.Chunk(number).Format = TChunkFormat::Absent;
    // A split that kept its bytes knows which files it made, so a missing one costs no look.
    if (folder.Bytes) {
        if (folder.Bytes->Made(name))
            LoadInto(number, [&] { return OpenChunkFile(folder, name); });
        return;
    }
    struct stat info {};
    if (::fstatat(folder.Descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return;
        throw EInOutError::FromErrno("open", folder.Shown(name), errno);
    }
    LoadInto(number, [&] { return OpenChunkFile(folder, name); });
}
