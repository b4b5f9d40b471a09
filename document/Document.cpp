#include "document/Document.h"

TDocument Document;

TChunkRecord& TDocument::Chunk(int number)
{
    const auto index = static_cast<std::size_t>(number);
    if (Chunks.size() <= index)
        Chunks.resize(index + 1);
    return Chunks[index];
}

const TBoardRule& TChunkRecord::Rule()
{
    if (!FRule)
        FRule = FindBoardRule(ProseText, Format);
    return *FRule;
}
