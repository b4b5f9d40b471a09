#include "document/ChunkFiles.h"
#include "document/Document.h"
#include "document/PatternLine.h"
#include "document/SplitCollection.h"
#include "platform/TextFile.h"

#include <optional>

// Cuts the collection into alternating runs of prose and pattern lines. A change from prose to
// pattern keeps the chunk number; a change from pattern to prose starts the next chunk. A
// failure leaves ChunkCount at the number of the last prose chunk file whose creation was
// tried, and the open files are closed on the way out by their destructors.
void SplitCollection(const std::string& fileName)
{
    TTextReader collection(fileName);

    // The first prose chunk file exists before any line is read, whatever that line is.
    std::optional<TTextWriter> chunk(std::in_place, ChunkFileName(1, ".txt"));
    ChunkCount = 1;
    bool pattern = false;   // the kind of the chunk file open for writing

    // Every line is looked at for the collection's encoding on its way through.
    TUtf8Check utf8;
    std::string_view line;
    while (collection.NextLine(line)) {
        utf8.Feed(line);
        const bool linePattern = IsPatternLine(line);
        if (linePattern != pattern) {
            chunk->Close();
            if (linePattern) {
                chunk.emplace(ChunkFileName(ChunkCount, ".lif"));
            } else {
                ++ChunkCount;
                chunk.emplace(ChunkFileName(ChunkCount, ".txt"));
            }
            pattern = linePattern;
        }
        chunk->WriteLine(line);
    }

    collection.Close();
    chunk->Close();
    Document.Encoding = utf8.IsUtf8() ? TTextEncoding::Utf8 : TTextEncoding::Windows1251;
}
