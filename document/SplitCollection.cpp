#include "document/SplitCollection.h"

#include "document/ChunkBytes.h"
#include "document/ChunkFiles.h"
#include "document/Document.h"
#include "document/PatternLine.h"
#include "document/RunLines.h"
#include "platform/EInOutError.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>

namespace {

// The most a split holds of lines whose kind waits for a later line; a run that would need more
// is taken line by line, as the classifier judges its lines.
constexpr std::size_t kMostHeld = std::size_t{64} << 20;

// How many lines go by between two words to the progress.
constexpr std::uint32_t kLinesPerProgress = 4096;

// The collection's encoding, decided by all of its lines: a pass of its own through the same
// descriptor, which stops at the first line that is not UTF-8, after which the reader is brought
// back to stand after the `linesRead` lines it had given.
TTextEncoding EncodingOf(TTextReader& file, std::uint64_t linesRead)
{
    file.Rewind();
    TUtf8Check utf8;
    std::string_view line;
    while (utf8.Valid() && file.NextLine(line))
        utf8.Feed(line);
    file.Rewind();
    for (std::uint64_t n = 0; n < linesRead && file.NextLine(line); ++n) {
    }
    return utf8.IsUtf8() ? TTextEncoding::Utf8 : TTextEncoding::Windows1251;
}

// The comment lines of RLE: name, comments and author.
bool IsCommentLine(std::string_view line)
{
    return line.starts_with("#C") || line.starts_with("#c") || line.starts_with("#N") || line.starts_with("#O");
}

// Cuts the lines into alternating runs of prose and pattern lines. A change from prose to
// pattern keeps the chunk number; a change from pattern to prose starts the next chunk.
class TChunkWriter {
public:
    // The first prose chunk file exists before any line is read, whatever that line is.
    explicit TChunkWriter(const TChunkFolder& folder) : FFolder(folder)
    {
        Create(1, ".txt");
        ChunkCount = 1;
    }

    // Writes the line to a chunk file of its kind; a pattern chunk file begun for it records how
    // the split took its lines.
    void Write(std::string_view line, bool pattern, TPatternRun run)
    {
        if (pattern != FPattern) {
            FChunk->Close();
            if (pattern) {
                Create(ChunkCount, ".lif");
                Document.Runs.resize(static_cast<std::size_t>(ChunkCount) + 1, TPatternRun::Classified);
                Document.Runs[static_cast<std::size_t>(ChunkCount)] = run;
            } else {
                ++ChunkCount;
                Create(ChunkCount, ".txt");
            }
            FPattern = pattern;
        }
        FChunk->WriteLine(line);
        if (FFolder.Bytes)
            FFolder.Bytes->Add(line);
    }

    void Close() { FChunk->Close(); }

private:
    // Makes chunk file `number` of `extension` in the folder, through its descriptor.
    void Create(int number, const char* extension)
    {
        const std::string name = ChunkName(number, extension);
        FChunk.emplace(FFolder.Descriptor, name, FFolder.Shown(name));
        if (FFolder.Bytes)
            FFolder.Bytes->Begin(name);
    }

    const TChunkFolder& FFolder;
    std::optional<TTextWriter> FChunk;
    bool FPattern = false;   // the kind of the chunk file open for writing
};

// Decides the kind of every line. A line is judged by the classifier, except in a run below a
// header line: the body of headed RLE (the lines below a size line up to the one that holds
// "!"), Life 1.06 coordinate lines below "#Life 1.06", macrocell lines below "[M2]", and the
// "#P" lines of Life 1.05 that stand just above a picture line; and the "#N", "#C" and "#O"
// comment lines just above a size line are prose, whatever their characters. Header lines
// themselves stay as the classifier judges them, prose. Headed RLE, "#P" lines and comment
// lines wait for the line that decides them; when it does not come, they are judged line by line
// after all.
class TSplitter {
public:
    TSplitter(TTextReader& collection, const TChunkFolder& folder) : FCollection(collection), FChunks(folder) {}

    // The collection's next line, the `lineNumber`th the reader gave.
    void Line(std::string_view line, std::uint64_t lineNumber);
    // The end of the collection: lines still waiting are judged line by line.
    void End();

    // The collection's encoding: Windows-1251 unless a line beyond ASCII asked for it.
    TTextEncoding Encoding() const { return FEncoding.value_or(TTextEncoding::Windows1251); }

private:
    enum class TMode { Lines, HeadedRle, Positions, Comments, Life106, Macrocell };
    // What the lines held become.
    enum class THeld { Pattern, Prose, Judged };

    bool Classify(std::string_view line);
    void Hold(std::string_view line);
    void Release(THeld kind, TPatternRun run = TPatternRun::Classified);
    void Judge(std::string_view line);

    TTextReader& FCollection;
    TChunkWriter FChunks;
    // Known from the first line beyond ASCII on; ASCII lines are judged alike in both.
    std::optional<TTextEncoding> FEncoding;
    TMode FMode = TMode::Lines;
    std::vector<std::string> FHeld;
    std::size_t FHeldBytes = 0;
};

bool TSplitter::Classify(std::string_view line)
{
    return IsPatternLine(line, Encoding());
}

void TSplitter::Hold(std::string_view line)
{
    FHeld.emplace_back(line);
    FHeldBytes += line.size();
}

// Writes the lines held: all as pattern lines of `run`, all as prose, or each as the classifier
// judges it.
void TSplitter::Release(THeld kind, TPatternRun run)
{
    for (const std::string& held : FHeld) {
        const bool pattern = kind == THeld::Pattern || (kind == THeld::Judged && Classify(held));
        FChunks.Write(held, pattern, kind == THeld::Pattern ? run : TPatternRun::Classified);
    }
    FHeld.clear();
    FHeldBytes = 0;
}



void TSplitter::Line(std::string_view lineRead, std::uint64_t lineNumber)
{
    std::string_view line = lineRead;
    // The first line beyond ASCII decides the collection's encoding, from all of its lines. The
    // pass over them moves the reader, so the line is kept for the rest of this call.
    std::string kept;
    if (!FEncoding && HasByteAboveAscii(line)) {
        kept = line;
        line = kept;
        FEncoding = EncodingOf(FCollection, lineNumber);
    }
    const bool room = FHeldBytes + line.size() <= kMostHeld;
    switch (FMode) {
    case TMode::HeadedRle:
        if (IsRleBodyLine(line) && room) {
            Hold(line);
            if (line.find('!') != std::string_view::npos) {
                Release(THeld::Pattern, TPatternRun::HeadedRle);
                FMode = TMode::Lines;
            }
            return;
        }
        Release(THeld::Judged);
        break;
    case TMode::Positions:
        if (BlockPositionOf(line) && room) {
            Hold(line);
            return;
        }
        Release(IsPictureLine(line) ? THeld::Pattern : THeld::Judged);
        break;
    case TMode::Comments:
        if (IsCommentLine(line) && room) {
            Hold(line);
            return;
        }
        Release(IsSizeLine(line) ? THeld::Prose : THeld::Judged);
        break;
    case TMode::Life106:
        if (CoordinatesOf(line)) {
            FChunks.Write(line, true, TPatternRun::Life106);
            return;
        }
        break;
    case TMode::Macrocell:
        if (IsMacrocellLine(line)) {
            FChunks.Write(line, true, TPatternRun::Macrocell);
            return;
        }
        break;
    case TMode::Lines:
        break;
    }
    FMode = TMode::Lines;
    Judge(line);
}

// A line outside any run: a header line begins one, a "#P" line and a comment line the classifier
// would make a pattern line wait for the next line, and every other line is the classifier's.
void TSplitter::Judge(std::string_view line)
{
    if (BlockPositionOf(line)) {
        Hold(line);
        FMode = TMode::Positions;
        return;
    }
    if (IsCommentLine(line) && Classify(line)) {
        Hold(line);
        FMode = TMode::Comments;
        return;
    }
    if (IsSizeLine(line))
        FMode = TMode::HeadedRle;
    else if (IsLife106Header(line))
        FMode = TMode::Life106;
    else if (IsMacrocellHeader(line))
        FMode = TMode::Macrocell;
    FChunks.Write(line, Classify(line), TPatternRun::Classified);
}

void TSplitter::End()
{
    Release(THeld::Judged);
    FChunks.Close();
}

} // namespace

// A failure leaves ChunkCount at the number of the last prose chunk file whose creation was
// tried, and the open files are closed on the way out by their destructors.
bool SplitCollection(TTextReader& collection, const TChunkFolder& folder, const TSplitProgress& progress)
{
    Document.Runs.clear();
    TSplitter splitter(collection, folder);
    std::string_view line;
    std::uint64_t lines = 0;
    bool whole = true;
    while (collection.NextLine(line)) {
        splitter.Line(line, ++lines);
        if (progress && lines % kLinesPerProgress == 0 && !progress(collection.BytesRead())) {
            whole = false;
            break;
        }
    }
    collection.Close();
    splitter.End();
    Document.Encoding = splitter.Encoding();
    return whole;
}

void SplitCollection(const std::string& fileName)
{
    TTextReader collection(fileName);
    // A folder that cannot be opened fails as the first chunk file would.
    const TFileDescriptor folder(::open(ScratchFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        throw EInOutError::FromErrno("create", ChunkFileName(1, ".txt"), errno);
    SplitCollection(collection, {folder.Get(), ScratchFolder()});
}
