/*
 * Keeps in-memory copies of numbered chunk files within one byte budget shared by them all. Begin
 * picks the file, AddLine decides whether the next line fits and charges for it, and AddPiece then
 * appends. A file that doesn't fit loses its whole copy, and OpenChunkFile reads it through the
 * folder's descriptor instead.
 */
#include "document/ChunkBytes.h"

#include "platform/TextFile.h"

#include <charconv>

namespace {

// The place of chunk file "N.txt" or "N.lif" among the files: 2N for prose, 2N + 1 for
// pattern lines; none for any other name.
std::optional<std::size_t> PlaceOf(const std::string& name)
{
    unsigned number = 0;
    const char* end = name.data() + name.size();
    const auto [rest, error] = std::from_chars(name.data(), end, number);
    if (error != std::errc() || number == 0)
        return std::nullopt;
    // All that follows the digits must match, so "3.txt" gives 6 and "3.lif" gives 7, but
    // "3.txt.bak" gives nothing.
    const std::string_view extension(rest, static_cast<std::size_t>(end - rest));
    if (extension == ".txt")
        return std::size_t{number} * 2;
    if (extension == ".lif")
        return std::size_t{number} * 2 + 1;
    return std::nullopt;
}

} // namespace

void TChunkBytes::Begin(const std::string& name)
{
    // Cleared first, so that lines after a name that is no chunk file's go nowhere.
    FCurrent = nullptr;
    FTaking = false;
    const std::optional<std::size_t> place = PlaceOf(name);
    if (!place)
        return;
    if (FFiles.size() <= *place)
        FFiles.resize(*place + 2);
    FCurrent = &FFiles[*place];
    // Beginning a file again gives its old bytes back to the budget and starts its copy empty.
    Drop(*FCurrent);
    FCurrent->State = TState::Kept;
}

void TChunkBytes::Add(std::string_view line)
{
    AddLine(line.size());
    AddPiece(line);
    AddLineEnd();
}

void TChunkBytes::AddLine(std::uint64_t size)
{
    FTaking = false;
    if (!FCurrent || FCurrent->State != TState::Kept)
        return;
    // The whole line is charged before its pieces arrive, so they must add up to `size`: Drop
    // gives back only the bytes actually held.
    const std::uint64_t kept = size + TTextWriter::kLineEnd.size();
    // Once dropped, the file takes no later line, even a short one, as its copy would have a gap.
    if (kept > FLeft) {
        // Too large to keep: the file is read back from the folder, and what it held is free again.
        Drop(*FCurrent);
        return;
    }
    FLeft -= static_cast<std::size_t>(kept);
    FTaking = true;
}

void TChunkBytes::AddPiece(std::string_view piece)
{
    if (FTaking)
        FCurrent->Bytes.append(piece);
}

void TChunkBytes::Drop(TFile& file)
{
    FLeft += file.Bytes.size();
    // Swapping with an empty string releases the memory, which clear() need not do.
    std::string().swap(file.Bytes);
    if (file.State == TState::Kept)
        file.State = TState::OnDisk;
}

const TChunkBytes::TFile* TChunkBytes::Find(const std::string& name) const
{
    const std::optional<std::size_t> place = PlaceOf(name);
    return place && *place < FFiles.size() ? &FFiles[*place] : nullptr;
}

bool TChunkBytes::Made(const std::string& name) const
{
    const TFile* file = Find(name);
    return file && file->State != TState::None;
}

std::optional<std::string_view> TChunkBytes::Kept(const std::string& name) const
{
    const TFile* file = Find(name);
    if (!file || file->State != TState::Kept)
        return std::nullopt;
    return std::string_view(file->Bytes);
}

void TChunkBytes::Forget(int number)
{
    const auto place = static_cast<std::size_t>(number) * 2;
    for (std::size_t p = place; p < place + 2 && p < FFiles.size(); ++p) {
        // Stops later lines from reaching a forgotten copy.
        if (&FFiles[p] == FCurrent) {
            FCurrent = nullptr;
            FTaking = false;
        }
        Drop(FFiles[p]);
    }
}

TTextReader OpenChunkFile(const TChunkFolder& folder, const std::string& name)
{
    if (folder.Bytes)
        if (const std::optional<std::string_view> bytes = folder.Bytes->Kept(name))
            return TTextReader(TTextBytes{*bytes}, folder.Shown(name));
    return TTextReader(folder.Descriptor, name, folder.Shown(name));
}
