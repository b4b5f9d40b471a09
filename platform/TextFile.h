#pragma once
// Text files as bytes. TTextReader delivers lines with the one line reading every file of the
// program uses; TTextWriter writes lines each followed by CR LF. Neither converts code pages.
// The reader, built for speed, is held against the plain reading in tests/support/LineModel.h by
// the tests and the line-reader and splitter fuzzers.

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct stat;

// Bytes in memory that a TTextReader reads as it would the same bytes in a file; they must
// outlive the reader.
struct TTextBytes {
    std::string_view Bytes;
};

class TTextReader {
public:
    // Opens the file for reading; throws EInOutError when it cannot be opened (missing, a
    // folder, no permission). The buffer size (at least 1, at most kMaxBufferSize) matters only
    // to tests and fuzzing, which make it small so that refills fall inside lines and line ends.
    // An ordinary file smaller than the buffer gets a buffer sized to it (a page at least, in
    // case it grows), so that a small file costs one read that asks for its size.
    static constexpr std::size_t kBufferSize = 256 * 1024;
    static constexpr std::size_t kMaxBufferSize = std::size_t{1} << 30;
    explicit TTextReader(std::string path, std::size_t bufferSize = kBufferSize);
    // Opens the file `name` of the folder held by `folder`, never through a symbolic link, and
    // only when it is an ordinary file; `path` is what messages name it.
    TTextReader(int folder, const std::string& name, std::string path);
    // Reads the file already open on `file`; `path` is what messages name it.
    TTextReader(TFileDescriptor file, std::string path);
    // Reads `bytes` with no file behind them; `path` is what messages name them.
    TTextReader(TTextBytes bytes, std::string path);
    ~TTextReader();
    TTextReader(const TTextReader&) = delete;
    TTextReader& operator=(const TTextReader&) = delete;

    // The loop of every reader: skips every byte of code 0 to 32 (so blank lines and a line's
    // leading blanks and control bytes never arrive), then answers false at the end of the file,
    // or else sets `line` to the rest of the line (any length, trailing bytes kept) and consumes
    // its line end: CR, LF or CR LF. The view stays valid until the next call or the reader's end.
    bool NextLine(std::string_view& line)
    {
        if (FCount - FNext < 2) [[unlikely]]
            return NextLineSlow(line);
        const std::uint32_t start = FBounds[FNext];
        line = {FBuffer.get() + start, FBounds[FNext + 1] - start};
        FNext += 2;
        return true;
    }

    // Closes the file; throws EInOutError when the close fails. The destructor closes quietly.
    void Close();

    // Bounds the memory a very long line can take: from now on a line longer than `limit` bytes
    // may arrive cut, though never to fewer than limit + 1 bytes, so a caller that keeps at most
    // `limit` bytes of a line sees every line whole that fits, and tells the others by their size.
    // The reader still reads such a line to its end, at the next call of NextLine, or piece by
    // piece through NextPiece.
    void SetLineLimit(std::size_t limit) { FLineLimit = limit; }

    // The next piece of the line NextLine gave last, when it arrived cut: the bytes that follow
    // what was given, as far as the buffer holds them; false once the line has ended. A piece
    // stays valid until the next call. A line that arrived whole has no piece.
    bool NextPiece(std::string_view& piece);

    // Reads no byte past the first `size` of the file, which then ends there for the reader; a
    // file that held more (it grew, or it is one whose reading never ends) is told by Overran().
    void SetSizeLimit(std::uint64_t size) { FSizeLimit = size; }
    bool Overran() const { return FOverran; }
    // The bytes read from the file so far.
    std::uint64_t BytesRead() const { return FRead; }

    // Goes back to the start of the file, to read it again through the same descriptor.
    void Rewind() { Seek(0); }
    // Goes to byte `offset` of the file, which must be 0, a line's first byte or a line end, so
    // that the next line read is the one that starts there or after it. A file found to go on
    // past its size limit stays so.
    void Seek(std::uint64_t offset);
    // The offset of the end of the line given last (its line end, or the file's end), once all
    // of it has been read: where Seek goes on after it.
    std::uint64_t Position() const { return FNext > 0 ? FRead - FEnd + FBounds[FNext - 1] : FRead; }

    const std::string& Path() const { return FPath; }

private:
    void Start(std::size_t bufferSize, const struct stat* known = nullptr);
    // Up to `wanted` bytes from the file or the bytes in memory; 0 at their end.
    std::size_t ReadSome(char* into, std::size_t wanted);
    bool NextLineSlow(std::string_view& line);
    bool LineAcrossRefills(std::string_view& line);
    void IndexChunk();
    bool Fill();   // refills the buffer; false at end of file; throws on a read error

    std::string FPath;
    int FFd = -1;
    std::string_view FMemory;   // what is read when there is no file
    // The bytes read, followed by room for one block of padding; not zeroed, since a small file
    // touches little of it.
    std::unique_ptr<char[]> FBuffer;
    std::size_t FCapacity = 0;
    std::size_t FEnd = 0;       // bytes in the buffer
    std::size_t FScanned = 0;   // bytes of the buffer indexed so far, whole blocks
    // The line starts and line ends found so far in the buffer, in order and alternating; the
    // next line is FBounds[FNext] to FBounds[FNext + 1]. A start on its own at the end waits for
    // its line's end in the next chunk.
    std::unique_ptr<std::uint32_t[]> FBounds;
    std::uint32_t FCount = 0;
    std::uint32_t FNext = 0;
    // Whether the bytes since the last byte above 32 hold a line end, so that the next byte
    // above 32 starts a line; true at the start of the file.
    std::uint64_t FBetweenLines = 1;
    std::string FSpill;   // a line that runs on past the end of the buffer
    // A line given cut whose rest NextPiece hands out: the buffer's bytes from FPieceAt to
    // FPieceStop are its next piece; FPieceLast when its end is at FPieceStop, and then
    // FPieceCount holds the index's count, kept at 0 meanwhile so that NextLine takes the slow
    // way, which reads the rest of the line first.
    bool FInLine = false;
    bool FPieceLast = false;
    std::size_t FPieceAt = 0;
    std::size_t FPieceStop = 0;
    std::uint32_t FPieceCount = 0;
    std::size_t FLineLimit = SIZE_MAX;
    std::uint64_t FSizeLimit = UINT64_MAX;
    std::uint64_t FRead = 0;
    bool FOverran = false;
};

class TTextWriter {
public:
    // Creates the file, emptying an existing one; throws EInOutError when it cannot be created,
    // and when a symbolic link stands in its place.
    explicit TTextWriter(std::string path);
    // Creates the file `name` in the folder held by `folder` as a new file: an entry of that name
    // already there (a file, a link, a second name of another file) is removed first, never
    // written through. `path` is what messages name it.
    TTextWriter(int folder, const std::string& name, std::string path);
    ~TTextWriter();
    TTextWriter(const TTextWriter&) = delete;
    TTextWriter& operator=(const TTextWriter&) = delete;

    // What follows every line written.
    static constexpr std::string_view kLineEnd = "\r\n";

    // Writes the line's bytes followed by kLineEnd.
    void WriteLine(std::string_view line);
    // The same for a line written in pieces: each piece's bytes, then the line end.
    void WritePiece(std::string_view piece) { Append(piece); }
    void EndLine() { Append(kLineEnd); }

    // Writes what is buffered and closes the file; throws EInOutError when either fails. The
    // destructor of a writer not closed writes what is buffered and closes it quietly.
    void Close();

    const std::string& Path() const { return FPath; }

private:
    void Append(std::string_view bytes);
    void Flush();
    // Writes every byte, or raises EInOutError.
    void WriteAll(std::string_view bytes);

    std::string FPath;
    int FFd = -1;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FCapacity = 0;
    std::size_t FUsed = 0;
};
