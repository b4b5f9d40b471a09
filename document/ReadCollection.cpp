#include "document/ReadCollection.h"

#include "document/ChunkFiles.h"
#include "document/Document.h"
#include "document/LoadPattern.h"
#include "document/ScratchFolderGuard.h"
#include "document/SplitCollection.h"

TProse ReadChunkProse(int number)
{
    TProse prose = ReadProseFile(ChunkFileName(number, ".txt"), Document.Encoding);
    Document.Chunk(number).ProseText = prose.Text;
    return prose;
}

void ReadChunk(int number)
{
    ReadChunkProse(number);
    LoadPattern(ChunkFileName(number, ".lif"), number);
}

void ReadCollection(const std::string& collection)
{
    Document = TDocument();
    const TScratchFolderLock scratch = ClaimScratchFolder(collection);
    SplitCollection(collection);
    Document.FileName = collection;
    Document.Chunks.reserve(static_cast<std::size_t>(ChunkCount) + 1);
    for (int n = 1; n <= ChunkCount; ++n)
        ReadChunk(n);
}
