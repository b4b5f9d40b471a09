#pragma once
// Where a document's chunk files are: the program folder, the scratch folder in it, and the name
// of every chunk file; and how many chunks the last split made.

#include <string>

class TChunkBytes;

// The executable's folder, ending in '/'; set once when the main window is made.
extern std::string AppDir;
// The number of chunks the last split made; 0 when no document is shown.
extern int ChunkCount;

// Where the scratch folder is when it is not AppDir + "temp": empty in the viewer; a tool that
// keeps its chunk files elsewhere points it at its own folder.
extern std::string ScratchFolderOverride;

// The scratch folder: AppDir followed by "temp" (AppDir ends in its separator, so the path shown
// in messages has one between the two), or ScratchFolderOverride when one is set; empty when
// neither is known.
std::string ScratchFolder();
// The name of the chunk file of chunk `number` with `extension` (".txt" or ".lif"): "12.lif".
std::string ChunkName(int number, const char* extension);
// That chunk file's path in the scratch folder.
std::string ChunkFileName(int number, const char* extension);

// The scratch folder as the split and the Open reach its chunk files: through the descriptor of
// the folder that was opened and checked, so that a link or another folder put in its place
// later is never written into or read; its path is what messages show. With `Bytes`, the split
// keeps there what it writes, and the chunks are read from there where they were kept.
struct TChunkFolder {
    int Descriptor;
    std::string Path;
    TChunkBytes* Bytes = nullptr;

    // The path of a chunk file in it, for messages.
    std::string Shown(const std::string& name) const { return Path + "/" + name; }
};
