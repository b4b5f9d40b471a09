#include "app/Document.h"

TDocument Document;

TChunkRecord& TDocument::Chunk(int number)
{
    const auto index = static_cast<std::size_t>(number);
    if (Chunks.size() <= index)
        Chunks.resize(index + 1);
    return Chunks[index];
}
