#pragma once
// The shared globals of the main window's unit, and the paths built from AppDir.

#include <string>
#include <vector>

class TForm1;
class TCellDraw;
class TMemo;

extern TForm1* Form1;
// The executable's folder, ending in '/'; set once by FormCreate.
extern std::string AppDir;
// The number of chunks of the shown document; 0 when none is shown.
extern int ChunkCount;
// Element N belongs to chunk N; element 0 stays empty. The main window owns the views.
extern std::vector<TCellDraw*> BoardViews;
extern std::vector<TMemo*> MemoViews;

// Where the scratch folder is when it is not AppDir + "/temp": empty in the viewer; a tool that
// keeps its chunk files elsewhere points it at its own folder.
extern std::string ScratchFolderOverride;

// Forgets the shown document: the view arrays (not the views), ChunkCount and the document's record.
void ForgetDocument();
// Puts every global of the unit back as it is at start (for tests and tools that make and drop
// windows): the document, AppDir, Form1, the scratch folder override and the grid.
void ResetGlobals();

// The scratch folder: AppDir followed by "/temp" (two separators at the seam, read as one), or
// ScratchFolderOverride when one is set; empty when neither is known.
std::string ScratchFolder();
// The chunk file of chunk `number` with `extension` (".txt" or ".lif") in the scratch folder.
std::string ChunkFileName(int number, const char* extension);
