#pragma once
// Cutting a collection into its chunk files.

#include "document/ChunkFiles.h"

#include <cstdint>
#include <functional>
#include <string>

class TTextReader;

// Told, now and then, how many bytes of the collection have been read; false asks the split to
// stop.
using TSplitProgress = std::function<bool(std::uint64_t bytesRead)>;

// Cuts the collection that `collection` reads into chunk files N.txt and N.lif, made in `folder`
// through its descriptor, and sets ChunkCount. Throws EInOutError on a failed file operation.
// False when `progress` asked it to stop: the chunk files written by then are whole and closed,
// and ChunkCount counts them.
bool SplitCollection(TTextReader& collection, const TChunkFolder& folder, const TSplitProgress& progress = {});

// The same for the collection at `fileName`, into the scratch folder, both reached by name.
void SplitCollection(const std::string& fileName);
