#pragma once
// Where a document's chunk files are: the program folder, the scratch folder in it, and the name
// of every chunk file; and how many chunks the last split made.

#include <string>

// The executable's folder, ending in '/'; set once when the main window is made.
extern std::string AppDir;
// The number of chunks the last split made; 0 when no document is shown.
extern int ChunkCount;

// Where the scratch folder is when it is not AppDir + "/temp": empty in the viewer; a tool that
// keeps its chunk files elsewhere points it at its own folder.
extern std::string ScratchFolderOverride;

// The scratch folder: AppDir followed by "/temp" (two separators at the seam, read as one), or
// ScratchFolderOverride when one is set; empty when neither is known.
std::string ScratchFolder();
// The chunk file of chunk `number` with `extension` (".txt" or ".lif") in the scratch folder.
std::string ChunkFileName(int number, const char* extension);
