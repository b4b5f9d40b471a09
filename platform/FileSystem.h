#pragma once
// File and folder functions on POSIX, with the effects the document routines rely on.
//
// Linux has permission bits, not attributes, so the search maps them: the directory bit is
// S_ISDIR (of the entry itself, never of what a symbolic link points to), read-only is a missing
// owner write bit, hidden is a leading dot, and every entry that is not a folder carries archive.
// Setting the attributes to archive alone makes the entry deletable by its owner.

#include <functional>
#include <string>

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
// Every attribute bit, as the platform numbers them (its system and volume bits included, which
// no entry here has).
constexpr int faAnyFile = 0x3F;

// True for an existing entry that is not a folder (a symbolic link counts by its target).
bool FileExists(const std::string& path);
// True only for an existing folder.
bool DirectoryExists(const std::string& path);

// One directory search. FindFirst takes "<folder>/*" (the only pattern the program uses) and
// delivers every entry with its name and attributes, "." and ".." included.
struct TSearchRec {
    std::string Name;
    int Attr = 0;

    TSearchRec() = default;
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;
    ~TSearchRec();   // ends a search left open

    void* Handle = nullptr;   // the open DIR*, owned
    std::string Folder;       // the searched folder, with a trailing '/'
};

// 0 when an entry was found, else an errno value; a search that found nothing is already ended.
int FindFirst(const std::string& pattern, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// The same search on a folder held open by its descriptor: calls `visit` with the name of every
// entry but "." and "..", in the folder's own order, until it returns false. The folder's
// descriptor is left as it was. 0, or the errno of a listing that could not be made.
int ForEachEntryAt(int folder, const std::function<bool(const char* name)>& visit);

// Only faArchive alone has an effect: the owner gets write permission, and a folder gets its
// read and search permission too so that its contents can go. A symbolic link is left alone:
// changing it would change its target. Returns 0 or an errno value.
int FileSetAttr(const std::string& path, int attr);

// Removes a file or a symbolic link (never a folder).
bool DeleteFile(const std::string& path);
// Removes an empty folder.
bool RemoveDir(const std::string& path);

std::string IncludeTrailingPathDelimiter(const std::string& path);
// The folder part of a path, its trailing '/' kept; empty when the path has no '/'.
std::string ExtractFilePath(const std::string& path);
