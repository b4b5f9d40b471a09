#include "app/Globals.h"

#include "document/Document.h"

TForm1* Form1 = nullptr;
std::vector<TCellDraw*> BoardViews;
std::vector<TMemo*> MemoViews;
std::vector<TMemo*> PatternTextViews;

void ForgetDocument()
{
    BoardViews.clear();
    MemoViews.clear();
    PatternTextViews.clear();
    ChunkCount = 0;
    Document = TDocument();
}

void ResetGlobals()
{
    ForgetDocument();
    Form1 = nullptr;
    AppDir.clear();
    ScratchFolderOverride.clear();
}
