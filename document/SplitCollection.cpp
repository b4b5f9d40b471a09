#include "document/ChunkFiles.h"
#include "document/Document.h"
#include "document/PatternLine.h"
#include "document/SplitCollection.h"
#include "platform/EInOutError.h"
#include "platform/TextFile.h"

#include <optional>

#include <fcntl.h>

namespace {

// How many lines go by between two words to the progress.
constexpr std::uint32_t kLinesPerProgress = 4096;

} // namespace

// Cuts the collection into alternating runs of prose and pattern lines. A change from prose to
// pattern keeps the chunk number; a change from pattern to prose starts the next chunk. A
// failure leaves ChunkCount at the number of the last prose chunk file whose creation was
// tried, and the open files are closed on the way out by their destructors.
bool SplitCollection(TTextReader& collection, const TChunkFolder& folder, const TSplitProgress& progress)
{
    std::optional<TTextWriter> chunk;
    const auto create = [&](int number, const char* extension) {
        const std::string name = ChunkName(number, extension);
        chunk.emplace(folder.Descriptor, name, folder.Shown(name));
    };

    // The first prose chunk file exists before any line is read, whatever that line is.
    create(1, ".txt");
    ChunkCount = 1;
    bool pattern = false;   // the kind of the chunk file open for writing

    // Every line is looked at for the collection's encoding on its way through.
    TUtf8Check utf8;
    std::string_view line;
    std::uint32_t lines = 0;
    bool whole = true;
    while (collection.NextLine(line)) {
        utf8.Feed(line);
        const bool linePattern = IsPatternLine(line);
        if (linePattern != pattern) {
            chunk->Close();
            if (linePattern) {
                create(ChunkCount, ".lif");
            } else {
                ++ChunkCount;
                create(ChunkCount, ".txt");
            }
            pattern = linePattern;
        }
        chunk->WriteLine(line);
        if (progress && ++lines % kLinesPerProgress == 0 && !progress(collection.BytesRead())) {
            whole = false;
            break;
        }
    }

    collection.Close();
    chunk->Close();
    Document.Encoding = utf8.IsUtf8() ? TTextEncoding::Utf8 : TTextEncoding::Windows1251;
    return whole;
}

void SplitCollection(const std::string& fileName)
{
    TTextReader collection(fileName);
    // A folder that cannot be opened fails as the first chunk file would.
    const TFileDescriptor folder(::open(ScratchFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        throw EInOutError::FromErrno("create", ChunkFileName(1, ".txt"), errno);
    SplitCollection(collection, {folder.Get(), ScratchFolder()});
}
