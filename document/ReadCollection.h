#pragma once
// Reading a collection into the document: the split's chunk files in, every chunk's record out.
// The window's Open reads the chunks one by one as it makes their views; a tool or a test with no
// window reads the whole collection at once.

#include "document/ChunkFiles.h"
#include "platform/ProseFile.h"

#include <string>

// Reads the prose chunk file of chunk `number` in `folder` into its record, decoded as the
// document is shown, and gives it back to be shown (the text is shared). EInOutError when it
// cannot be read.
TProse ReadChunkProse(const TChunkFolder& folder, int number);
// The lines of the chunk file `name` in `folder`, decoded as the document is shown. EInOutError
// when it cannot be read.
TProse ReadChunkText(const TChunkFolder& folder, const std::string& name);
// Reads the prose and the pattern of chunk `number` into its record.
void ReadChunk(const TChunkFolder& folder, int number);

// Makes the document of `collection` without a window: the scratch folder claimed, the
// collection split and every chunk read under the folder's lock. The chunk files stay until the
// scratch folder is emptied. Throws with a message, as the Open does.
void ReadCollection(const std::string& collection);
