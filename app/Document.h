#pragma once
// What the shown document holds beyond the views: the collection's name and, for every chunk, its
// prose, the verdict on its pattern chunk file and the part of the board its view holds. The Open
// routine fills it as it makes the chunks, Close clears it, and readers of the document (the
// exporter, the search, whatever needs to know a chunk's notation) take it from here instead of
// working it out again.

#include "platform/Place.h"
#include "platform/Utf8.h"

#include <QString>

#include <string>
#include <vector>

class TLivingBoard;

// The verdict on a chunk's pattern chunk file: no file at all, a file the detection could not
// finish reading, or the detection's answer.
enum class TChunkFormat { Absent, Unreadable, None, Rle, Life105 };

struct TChunkRecord {
    TChunkFormat Format = TChunkFormat::Absent;
    // The columns and rows of the board that its view holds and draws (0 x 0 when no reader ran).
    int HeldColumns = 0;
    int HeldRows = 0;
    // The board that runs the chunk's pattern, owned by its view; null once it is gone.
    TLivingBoard* Living = nullptr;
    // Where the prose box and the board view stand in the scroll box's content, as the layout
    // worked them out: a widget's own geometry cannot hold a place below 16,777,215 pixels.
    TPlace Prose;
    TPlace Board;
    // The prose as its box holds it, lines joined by '\n': the box's own loaded text, shared with
    // it rather than copied. What a user types into a box being edited is not part of it.
    QString ProseText;
};

struct TDocument {
    // The collection's path, in the file system's own bytes; empty while no document is shown.
    std::string FileName;
    // How the collection's text is shown, decided once for the whole collection: UTF-8 when it
    // is well-formed UTF-8 holding at least one character of more than one byte (Windows-1251
    // Cyrillic practically never is), else Windows-1251. The chunk files keep the bytes as read.
    TTextEncoding Encoding = TTextEncoding::Windows1251;
    // Element N belongs to chunk N; element 0 stays empty, as in the view arrays.
    std::vector<TChunkRecord> Chunks;

    // The record of chunk `number`, made (empty) when it is not there yet.
    TChunkRecord& Chunk(int number);
};

extern TDocument Document;
