#include "document/ReadCollection.h"

#include "document/ChunkBytes.h"
#include "document/Document.h"
#include "document/LoadPattern.h"
#include "document/ScratchFolderGuard.h"
#include "document/SplitCollection.h"
#include "platform/TextFile.h"

TProse ReadChunkText(const TChunkFolder& folder, const std::string& name)
{
    TTextReader file = OpenChunkFile(folder, name);
    return ReadProse(file, Document.Encoding);
}

TProse ReadChunkProse(const TChunkFolder& folder, int number)
{
    TProse prose = ReadChunkText(folder, ChunkName(number, ".txt"));
    prose.Text = Document.ProseBlocks.Keep(number, prose.Text);
    Document.Chunk(number).ProseText = prose.Text;
    return prose;
}

void ReadChunk(const TChunkFolder& folder, int number)
{
    ReadChunkProse(folder, number);
    LoadPattern(folder, ChunkName(number, ".lif"), number);
}

void ReadCollection(const std::string& collection)
{
    Document = TDocument();
    TScratchClaim claim = ClaimScratchFolder(collection);
    Document.Identity = claim.Collection.Identity;
    TTextReader file(std::move(claim.Collection.File), collection);
    file.SetSizeLimit(claim.Collection.Size);
    TChunkBytes kept;
    TChunkFolder folder = claim.Scratch.Folder();
    folder.Bytes = &kept;
    SplitCollection(file, folder);
    Document.FileName = collection;
    Document.Chunks.reserve(static_cast<std::size_t>(ChunkCount) + 1);
    for (int n = 1; n <= ChunkCount; ++n) {
        ReadChunk(folder, n);
        kept.Forget(n);
    }
}
