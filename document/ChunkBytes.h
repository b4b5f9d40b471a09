#pragma once
// The bytes of the chunk files a split writes, kept in memory while they are few, so that the
// Open decodes every chunk from the very bytes it wrote instead of reading its files back. A file
// whose bytes would take more than is left of the share is read from the folder as before.

#include "document/ChunkFiles.h"

#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TTextReader;

class TChunkBytes {
public:
    // The most bytes kept at once, over all files.
    static constexpr std::size_t kMostKept = std::size_t{64} << 20;
    explicit TChunkBytes(std::size_t most = kMostKept) : FLeft(most) {}

    // Chunk file `name` is made from now on: the lines added go to its copy while they fit.
    void Begin(const std::string& name);
    // A line written to the file begun last, with its line end.
    void Add(std::string_view line);
    // The same for a line of `size` bytes added in pieces: AddLine, then each piece, then
    // AddLineEnd. The pieces are kept when the whole line fits.
    void AddLine(std::uint64_t size);
    void AddPiece(std::string_view piece);
    void AddLineEnd() { AddPiece(TTextWriter::kLineEnd); }

    // Whether the split made chunk file `name` (then it is in the folder, kept or not).
    bool Made(const std::string& name) const;
    // The bytes of chunk file `name` as written, when they were kept and not forgotten.
    std::optional<std::string_view> Kept(const std::string& name) const;
    // Gives up the copies of both files of chunk `number`, once they have been read.
    void Forget(int number);

private:
    enum class TState : unsigned char { None, OnDisk, Kept };
    struct TFile {
        std::string Bytes;
        TState State = TState::None;
    };

    // The entry of chunk file `name`, or null for a name that is no chunk file's.
    const TFile* Find(const std::string& name) const;
    void Drop(TFile& file);

    std::vector<TFile> FFiles;   // two a chunk, the prose file first
    TFile* FCurrent = nullptr;
    bool FTaking = false;   // the pieces of the line added go to FCurrent
    std::size_t FLeft;
};

// A reader of chunk file `name` of the folder: of the bytes the split kept of it, or else of the
// file itself, opened through the folder's descriptor. EInOutError when it cannot be opened.
TTextReader OpenChunkFile(const TChunkFolder& folder, const std::string& name);
