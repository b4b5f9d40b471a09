// A collection read into the document with no window at all: every chunk's prose, verdict,
// cells and rule in its record, and a board run from the record.

#include "document/BoardRun.h"
#include "document/ChunkFiles.h"
#include "document/Document.h"
#include "document/ReadCollection.h"
#include "document/ScratchFolderGuard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ReadCollection, GivesEveryChunkItsProsePatternAndRule)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "scratch");
    ScratchFolderOverride = folder / "scratch";
    // Windows-1251 prose ("Планер" and "Мигалка"), an RLE glider under HighLife, a Life 1.05
    // blinker, and closing prose.
    const std::string collection = folder.Write(
        "collection.txt", "\xcf\xeb\xe0\xed\xe5\xf0\r\nx = 3, y = 3, rule = B36/S23\r\nbo$2bo$3o!\r\n"
                          "\xcc\xe8\xe3\xe0\xeb\xea\xe0\r\n#Life 1.05\r\n.*.\r\n.*.\r\n.*.\r\nThe end.\r\n");
    ReadCollection(collection);

    ASSERT_EQ(Document.Made(), 3);
    EXPECT_EQ(Document.FileName, collection);
    TChunkRecord& glider = Document.Chunk(1);
    EXPECT_EQ(glider.ProseText, QStringLiteral("Планер\nx = 3, y = 3, rule = B36/S23"));
    EXPECT_EQ(glider.Format, TChunkFormat::Rle);
    EXPECT_EQ(glider.Pattern.CellsWithin(7, 5), (std::vector<life::Cell>{{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(glider.Rule().Text, "B36/S23");
    TChunkRecord& blinker = Document.Chunk(2);
    EXPECT_EQ(blinker.ProseText, QStringLiteral("Мигалка\n#Life 1.05"));
    EXPECT_EQ(blinker.Format, TChunkFormat::Life105);
    EXPECT_EQ(blinker.Pattern.CellsWithin(5, 6), (std::vector<life::Cell>{{2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(Document.Chunk(3).Format, TChunkFormat::Absent);

    TBoardRun run(blinker.Pattern.CellsWithin(5, 6), blinker.Rule());
    run.Step(1);
    EXPECT_EQ(run.Rle(), "x = 3, y = 1, rule = B3/S23\n3o!\n");

    const TEmptyOutcome emptied = EmptyScratchFolder(Document.Identity);
    EXPECT_FALSE(emptied.Busy || emptied.Kept || emptied.CollectionKept);
    EXPECT_TRUE(EmptyButItsLock(folder / "scratch"));
    ScratchFolderOverride.clear();
    Document = TDocument();
    ChunkCount = 0;
}

} // namespace
