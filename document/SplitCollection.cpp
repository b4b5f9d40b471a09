#include "document/SplitCollection.h"

#include "document/ChunkBytes.h"
#include "document/ChunkFiles.h"
#include "document/Document.h"
#include "document/LongLine.h"
#include "document/PatternLine.h"
#include "document/RunLines.h"
#include "platform/EInOutError.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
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
// back to `resume`.
TTextEncoding EncodingOf(TTextReader& file, std::uint64_t resume)
{
    file.Rewind();
    TUtf8Check utf8;
    std::string_view line;
    while (utf8.Valid() && file.NextLine(line)) {
        utf8.FeedPiece(line);
        while (file.NextPiece(line))
            utf8.FeedPiece(line);
        utf8.EndLine();
    }
    file.Seek(resume);
    return utf8.IsUtf8() ? TTextEncoding::Utf8 : TTextEncoding::Windows1251;
}

// A line as the split judges it: its bytes, or for a line too long to hold, the stand-in that
// the shape tests answer alike, with the line behind it.
struct TLine {
    std::string_view Text;
    const TLongLine* Long = nullptr;

    std::uint64_t Size() const { return Long ? Long->Size() : Text.size(); }
};

// A line the split holds until a later line decides its kind: a long one by its place in the
// collection, its bytes read again when it is written.
struct THeldLine {
    std::string Text;
    std::optional<TLongLine> Long;

    TLine Line() const { return {Text, Long ? &*Long : nullptr}; }
};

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
    TChunkWriter(TTextReader& collection, const TChunkFolder& folder) : FCollection(collection), FFolder(folder)
    {
        Create(1, ".txt");
        ChunkCount = 1;
    }

    // Writes the line to a chunk file of its kind; a pattern chunk file begun for it records how
    // the split took its lines. A long line is read again from the collection, piece by piece,
    // which moves the reader: Moved() tells.
    void Write(TLine line, bool pattern, TPatternRun run)
    {
        Begin(pattern, run);
        if (!line.Long) {
            FChunk->WriteLine(line.Text);
            if (FFolder.Bytes)
                FFolder.Bytes->Add(line.Text);
            return;
        }
        if (FFolder.Bytes)
            FFolder.Bytes->AddLine(line.Long->Size());
        FCollection.Seek(line.Long->Start());
        FMoved = true;
        std::string_view piece;
        for (bool more = FCollection.NextLine(piece); more; more = FCollection.NextPiece(piece)) {
            FChunk->WritePiece(piece);
            if (FFolder.Bytes)
                FFolder.Bytes->AddPiece(piece);
        }
        FChunk->EndLine();
        if (FFolder.Bytes)
            FFolder.Bytes->AddLineEnd();
    }

    // Whether a long line was written since the last call.
    bool Moved() { return std::exchange(FMoved, false); }

    void Close() { FChunk->Close(); }

private:
    // Makes the chunk file of the line's kind the one written, when it is not already.
    void Begin(bool pattern, TPatternRun run)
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
    }

    // Makes chunk file `number` of `extension` in the folder, through its descriptor.
    void Create(int number, const char* extension)
    {
        const std::string name = ChunkName(number, extension);
        FChunk.emplace(FFolder.Descriptor, name, FFolder.Shown(name));
        if (FFolder.Bytes)
            FFolder.Bytes->Begin(name);
    }

    TTextReader& FCollection;
    const TChunkFolder& FFolder;
    std::optional<TTextWriter> FChunk;
    bool FPattern = false;   // the kind of the chunk file open for writing
    bool FMoved = false;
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
    TSplitter(TTextReader& collection, const TChunkFolder& folder) : FCollection(collection), FChunks(collection, folder) {}

    // The collection's next line, read to its end: the reader stands after it, and stands there
    // again after the call.
    void Line(TLine line);
    // The end of the collection: lines still waiting are judged line by line.
    void End();

    // The collection's encoding: Windows-1251 unless a line beyond ASCII asked for it.
    TTextEncoding Encoding() const { return FEncoding.value_or(TTextEncoding::Windows1251); }

private:
    enum class TMode { Lines, HeadedRle, Positions, Comments, Life106, Macrocell };
    // What the lines held become.
    enum class THeld { Pattern, Prose, Judged };

    void Take(TLine line);
    bool Classify(TLine line);
    void Hold(TLine line);
    void Release(THeld kind, TPatternRun run = TPatternRun::Classified);
    void Judge(TLine line);

    TTextReader& FCollection;
    TChunkWriter FChunks;
    // Known from the first line beyond ASCII on; ASCII lines are judged alike in both.
    std::optional<TTextEncoding> FEncoding;
    TMode FMode = TMode::Lines;
    std::vector<THeldLine> FHeld;
    std::uint64_t FHeldBytes = 0;
    bool FHeldLong = false;   // a long line among those held
};

bool TSplitter::Classify(TLine line)
{
    return line.Long ? line.Long->Classes().IsPatternLine(Encoding()) : IsPatternLine(line.Text, Encoding());
}

void TSplitter::Hold(TLine line)
{
    FHeld.push_back({std::string(line.Text), line.Long ? std::optional<TLongLine>(*line.Long) : std::nullopt});
    FHeldBytes += line.Size();
    FHeldLong = FHeldLong || line.Long;
}

// Writes the lines held: all as pattern lines of `run`, all as prose, or each as the classifier
// judges it.
void TSplitter::Release(THeld kind, TPatternRun run)
{
    for (const THeldLine& held : FHeld) {
        const bool pattern = kind == THeld::Pattern || (kind == THeld::Judged && Classify(held.Line()));
        FChunks.Write(held.Line(), pattern, kind == THeld::Pattern ? run : TPatternRun::Classified);
    }
    FHeld.clear();
    FHeldBytes = 0;
    FHeldLong = false;
}

void TSplitter::Line(TLine line)
{
    const std::uint64_t resume = FCollection.Position();
    const bool decides = !FEncoding && (line.Long ? line.Long->Classes().HasByteAboveAscii() : HasByteAboveAscii(line.Text));
    // The pass over the lines for the encoding and the writing of a long line held move the
    // reader, so the line is kept for the rest of this call.
    std::string kept;
    if (!line.Long && (decides || FHeldLong)) {
        kept = line.Text;
        line.Text = kept;
    }
    // The first line beyond ASCII decides the collection's encoding, from all of its lines.
    if (decides)
        FEncoding = EncodingOf(FCollection, resume);
    Take(line);
    if (FChunks.Moved())
        FCollection.Seek(resume);
}

void TSplitter::Take(TLine line)
{
    const std::string_view text = line.Text;
    const bool room = FHeldBytes + line.Size() <= kMostHeld;
    switch (FMode) {
    case TMode::HeadedRle:
        if (IsRleBodyLine(text) && room) {
            Hold(line);
            if (text.find('!') != std::string_view::npos) {
                Release(THeld::Pattern, TPatternRun::HeadedRle);
                FMode = TMode::Lines;
            }
            return;
        }
        Release(THeld::Judged);
        break;
    case TMode::Positions:
        if (BlockPositionOf(text) && room) {
            Hold(line);
            return;
        }
        Release(IsPictureLine(text) ? THeld::Pattern : THeld::Judged);
        break;
    case TMode::Comments:
        if (IsCommentLine(text) && room) {
            Hold(line);
            return;
        }
        Release(IsSizeLine(text) ? THeld::Prose : THeld::Judged);
        break;
    case TMode::Life106:
        if (CoordinatesOf(text)) {
            FChunks.Write(line, true, TPatternRun::Life106);
            return;
        }
        break;
    case TMode::Macrocell:
        if (IsMacrocellLine(text)) {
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
void TSplitter::Judge(TLine line)
{
    const std::string_view text = line.Text;
    if (BlockPositionOf(text)) {
        Hold(line);
        FMode = TMode::Positions;
        return;
    }
    if (IsCommentLine(text) && Classify(line)) {
        Hold(line);
        FMode = TMode::Comments;
        return;
    }
    if (IsSizeLine(text))
        FMode = TMode::HeadedRle;
    else if (IsLife106Header(text))
        FMode = TMode::Life106;
    else if (IsMacrocellHeader(text))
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
// tried, and the open files are closed on the way out by their destructors. A line longer than
// `longestHeld` bytes may arrive from the reader cut, and is then taken piece by piece.
bool SplitCollection(TTextReader& collection, const TChunkFolder& folder, const TSplitProgress& progress, std::size_t longestHeld)
{
    Document.Runs.clear();
    collection.SetLineLimit(longestHeld);
    TSplitter splitter(collection, folder);
    std::string_view line;
    std::string_view piece;
    std::uint64_t lines = 0;
    bool whole = true;
    while (collection.NextLine(line)) {
        if (collection.NextPiece(piece)) {
            TLongLine longLine;
            longLine.Feed(line);
            do
                longLine.Feed(piece);
            while (collection.NextPiece(piece));
            longLine.End(collection.Position());
            splitter.Line({longLine.StandIn(), &longLine});
        } else {
            splitter.Line({line});
        }
        ++lines;
        if (progress && lines % kLinesPerProgress == 0 && !progress(collection.BytesRead())) {
            whole = false;
            break;
        }
    }
    // Held long lines are read again from the collection before it is closed.
    splitter.End();
    collection.Close();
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
