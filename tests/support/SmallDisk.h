#pragma once
// A small file system (tmpfs) mounted over a folder for one test, to fill up while files are
// written there. Mounting needs root and a sandbox that allows it; tests skip where it fails.

#include <string>

class SmallDisk {
public:
    // Mounts a tmpfs of `size` ("64k") over the folder, which must exist.
    SmallDisk(const std::string& path, const char* size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Why the mount failed.
    std::string Error() const;

private:
    std::string path_;
    bool mounted_;
    int error_;
};
