#include "app/Globals.h"

TForm1* Form1 = nullptr;
std::string AppDir;
int ChunkCount = 0;
std::vector<TCellDraw*> BoardViews;
std::vector<TMemo*> MemoViews;
std::string ScratchFolderOverride;

std::string ScratchFolder()
{
    return ScratchFolderOverride.empty() ? AppDir + "/temp" : ScratchFolderOverride;
}

std::string ChunkFileName(int number, const char* extension)
{
    return ScratchFolder() + "/" + std::to_string(number) + extension;
}
