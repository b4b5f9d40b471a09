#pragma once
// The shared globals of the main window's unit: the window and its views onto the document. The
// program folder, the scratch folder and the chunk count are the document's (ChunkFiles.h).

#include "document/ChunkFiles.h"

#include <vector>

class TForm1;
class TCellDraw;
class TMemo;

extern TForm1* Form1;
// Element N is the view of chunk N; element 0 stays empty. The main window owns the views.
extern std::vector<TCellDraw*> BoardViews;
extern std::vector<TMemo*> MemoViews;
// Element N is the box that shows chunk N's pattern lines as text where its board would stand,
// for a chunk whose pattern lines got no board; null for every other chunk.
extern std::vector<TMemo*> PatternTextViews;

// Forgets the shown document: the view arrays (not the views), ChunkCount and the document's record.
void ForgetDocument();
// Puts every global of the unit back as it is at start (for tests and tools that make and drop
// windows): the document, AppDir, Form1, the scratch folder override and the grid.
void ResetGlobals();
