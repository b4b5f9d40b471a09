#pragma once
// The shown document: the collection's name and encoding and, for every chunk, everything a
// chunk is beyond its views: its prose, the verdict on its pattern chunk file, the pattern its
// reader decoded, the rule its board runs under, and where its prose box and board stand. Open
// fills it as it makes the chunks, Close clears it, and everything that needs a chunk's facts
// (the window, the living boards, the search, the exporter) takes them from here.

#include "document/BoardRule.h"
#include "document/HeldOptional.h"
#include "document/Pattern.h"
#include "document/ProseStore.h"
#include "life/Identify.h"
#include "platform/FileDescriptor.h"
#include "platform/Place.h"
#include "platform/Utf8.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TChunkRecord {
    TChunkFormat Format = TChunkFormat::Absent;
    // Whether the board view was given the pattern: its transfer ran to its end.
    bool BoardShown = false;
    // Whether the layout put a caption line under the board, between it and the gap below.
    bool Captioned = false;
    // The pattern as its reader decoded it; empty when no reader ran.
    TPattern Pattern;
    // The pattern's name and comments as the "#N" line and the "#C", "#O" (RLE) or "#D" (Life
    // 1.05) lines just above it give them: the name without its "#N", the comment lines whole.
    // Those lines stay in the prose too.
    QString PatternName;
    QStringList PatternComments;
    // Where the prose box and the board view stand in the scroll box's content, as the layout
    // worked them out: a widget's own geometry cannot hold a place below 16,777,215 pixels.
    TPlace Prose;
    TPlace Board;
    // Where the pattern chunk file's lines stand as text, for a chunk whose pattern lines got no
    // board; nothing for every other chunk.
    THeldOptional<TPlace> PatternText;
    // The prose as its box holds it, lines joined by '\n': the box's own loaded text, shared with
    // it rather than copied. The Open keeps it in the document's ProseBlocks, where the search
    // reads it, so it is not changed once read. What a user types into a box being edited is not
    // part of it.
    QString ProseText;
    // What the pattern is, once it has been identified.
    THeldOptional<life::Identity> Identity;

    // Whether the chunk's pattern is in a notation a reader decodes, so that its board shows it.
    bool HasBoard() const
    {
        return Format == TChunkFormat::Rle || Format == TChunkFormat::Life105 || Format == TChunkFormat::Life106
            || Format == TChunkFormat::Macrocell;
    }
    // The rule the chunk's board runs under, found in its prose the first time it is asked for.
    const TBoardRule& Rule();

private:
    // Made the first time it is asked for, so that a chunk whose board never runs holds no rule.
    std::unique_ptr<TBoardRule> FRule;
};

struct TDocument {
    // The collection's path, in the file system's own bytes; empty while no document is shown.
    std::string FileName;
    // The collection's file as the Open checked and read it, which emptying the scratch folder
    // leaves alone wherever it meets it; nothing while no document is shown.
    std::optional<TFileIdentity> Identity;
    // How the collection's text is shown, decided once for the whole collection: UTF-8 when it
    // is well-formed UTF-8 holding at least one character of more than one byte (Windows-1251
    // Cyrillic practically never is), else Windows-1251. The chunk files keep the bytes as read.
    TTextEncoding Encoding = TTextEncoding::Windows1251;
    // Element N belongs to chunk N; element 0 stays empty, as in the view arrays. A chunk's
    // record is made when its chunk is, so the records are the chunks shown.
    std::vector<TChunkRecord> Chunks;
    // The blocks that hold the chunks' prose, chunk after chunk, as ProseText shares them.
    TProseStore ProseBlocks;
    // Element N: how the split took chunk N's pattern lines (Classified where it made none).
    std::vector<TPatternRun> Runs;
    // What the patterns of all chunks may take for their cells together, and what they take.
    static constexpr std::size_t kPatternMemory = std::size_t{2} << 30;
    std::size_t PatternMemory = 0;

    // The number of chunks shown: ChunkCount once an Open has made them all, fewer after an Open
    // that was stopped or failed part-way.
    int Made() const { return Chunks.empty() ? 0 : static_cast<int>(Chunks.size()) - 1; }
    // The record of chunk `number`, made (empty) when it is not there yet.
    TChunkRecord& Chunk(int number);
    // How the split took chunk `number`'s pattern lines.
    TPatternRun RunOf(int number) const;
    // Chunk `number`'s prose: where ProseBlocks keeps it, else its record's ProseText.
    QStringView ProseOf(int number) const
    {
        const QStringView kept = ProseBlocks.Kept(number);
        return kept.isNull() ? QStringView(Chunks[static_cast<std::size_t>(number)].ProseText) : kept;
    }
};

extern TDocument Document;
