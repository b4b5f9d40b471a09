#include "app/Globals.h"

TForm1* Form1 = nullptr;
std::string AppDir;
int ChunkCount = 0;
std::vector<TCellDraw*> BoardViews;
std::vector<TMemo*> MemoViews;

std::string ScratchFolder()
{
    return AppDir + "/temp";
}

std::string ChunkFileName(int number, const char* extension)
{
    return AppDir + "/temp/" + std::to_string(number) + extension;
}
