#include "app/DeleteTree.h"

#include "platform/FileSystem.h"

bool DeleteTree(TForm1* form, const std::string& path, bool ResetAttributes, bool StopOnFailure,
                bool RemoveFolder)
{
    if (!DirectoryExists(path))
        return false;
    bool result = true;
    const std::string folder = IncludeTrailingPathDelimiter(path);

    // The search record ends its search when it goes out of scope, so every way out of the
    // walk, an exception included, closes it.
    TSearchRec entry;
    if (FindFirst(folder + "*", faAnyFile, entry) == 0) {
        do {
            const std::string full = folder + entry.Name;
            if (entry.Attr & faDirectory) {
                // "." and ".." name this folder and the one above it: never touched.
                if (entry.Name.empty() || entry.Name == "." || entry.Name == "..")
                    continue;
                if (ResetAttributes)
                    FileSetAttr(full, faArchive);
                result = DeleteTree(form, full, ResetAttributes, StopOnFailure, true);
            } else {
                // Files and symbolic links alike: only the entry itself goes.
                if (ResetAttributes)
                    FileSetAttr(full, faArchive);
                result = DeleteFile(full);
            }
            if (!result && StopOnFailure)
                return false;
        } while (FindNext(entry) == 0);
    }
    FindClose(entry);

    if (result && RemoveFolder && !RemoveDir(folder))
        result = false;
    return result;
}
