#include "app/Globals.h"

#include "app/Document.h"
#include "app/Grid.h"

TForm1* Form1 = nullptr;
std::string AppDir;
int ChunkCount = 0;
std::vector<TCellDraw*> BoardViews;
std::vector<TMemo*> MemoViews;
std::string ScratchFolderOverride;

std::string ScratchFolder()
{
    if (!ScratchFolderOverride.empty())
        return ScratchFolderOverride;
    // Without a program folder there is no scratch folder: "/temp" at the root is not ours.
    return AppDir.empty() ? std::string() : AppDir + "/temp";
}

std::string ChunkFileName(int number, const char* extension)
{
    return ScratchFolder() + "/" + std::to_string(number) + extension;
}

void ForgetDocument()
{
    BoardViews.clear();
    MemoViews.clear();
    ChunkCount = 0;
    Document = TDocument();
}

void ResetGlobals()
{
    ForgetDocument();
    Form1 = nullptr;
    AppDir.clear();
    ScratchFolderOverride.clear();
    ClearGrid();
}
