#include "document/ChunkFiles.h"

std::string AppDir;
int ChunkCount = 0;
std::string ScratchFolderOverride;

std::string ScratchFolder()
{
    if (!ScratchFolderOverride.empty())
        return ScratchFolderOverride;
    // Without a program folder there is no scratch folder: "temp" in the working folder is not ours.
    return AppDir.empty() ? std::string() : AppDir + "temp";
}

std::string ChunkName(int number, const char* extension)
{
    return std::to_string(number) + extension;
}

std::string ChunkFileName(int number, const char* extension)
{
    return ScratchFolder() + "/" + ChunkName(number, extension);
}
