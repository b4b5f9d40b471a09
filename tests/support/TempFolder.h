#pragma once
// A real temporary folder for one test, removed with everything in it afterwards, and small
// helpers to write and read real files in it.

#include <string>
#include <cstddef>
#include <string_view>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without a trailing '/'.
    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string operator/(std::string_view name) const;

    // Writes the bytes to Path()/name and returns the full path.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::string path_;
};

// `piece` written `times` times in a row, for the text of a fixture file.
std::string Repeat(std::string_view piece, std::size_t times);
// The whole content of a file as bytes; throws std::runtime_error when it cannot be read.
std::string ReadBytes(const std::string& path);
// Writes bytes to a file, creating or emptying it; throws std::runtime_error on failure.
void WriteBytes(const std::string& path, std::string_view bytes);
// Whether a scratch folder holds nothing but its lock file, which emptying it keeps.
bool EmptyButItsLock(const std::string& folder);
// True when the tests run as root, for whom permission bits do not deny anything.
bool RunningAsRoot();

// Runs `body` in a child process that has lost root's power to override permission bits (a new
// user namespace), so permission tests mean the same as root and as a user. Returns what body
// returned, or -1 when the child could not be made or did not end normally.
int RunWithoutPrivileges(int (*body)(void*), void* context);
