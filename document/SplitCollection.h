#pragma once
// Cutting a collection into its chunk files.

#include "document/ChunkFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class TTextReader;

// Told, now and then, how many bytes of the collection have been read; false asks the split to
// stop.
using TSplitProgress = std::function<bool(std::uint64_t bytesRead)>;

// The longest line the split holds whole: the longest a prose box shows.
constexpr std::size_t kLongestHeldLine = std::size_t{16} << 20;

// Cuts the collection that `collection` reads into chunk files N.txt and N.lif, made in `folder`
// through its descriptor, and sets ChunkCount. Throws EInOutError on a failed file operation.
// False when `progress` asked it to stop: the chunk files written by then are whole and closed,
// and ChunkCount counts them. A line longer than `longestHeld` bytes is never held whole: it is
// read in pieces, and again when it is written, so that memory stays bounded whatever its length;
// the chunk files are the same for any `longestHeld` (tests make it small).
bool SplitCollection(TTextReader& collection, const TChunkFolder& folder, const TSplitProgress& progress = {},
                     std::size_t longestHeld = kLongestHeldLine);

// The same for the collection at `fileName`, into the scratch folder, both reached by name.
void SplitCollection(const std::string& fileName);
