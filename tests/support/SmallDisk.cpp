#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

SmallDisk::SmallDisk(const std::string& path, const char* size) : path_(path)
{
    // A new tmpfs lets everyone write to it unless told otherwise.
    const std::string options = std::string("mode=0755,size=") + size;
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    error_ = errno;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
}

std::string SmallDisk::Error() const
{
    return std::strerror(error_);
}
