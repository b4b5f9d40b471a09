#include "platform/EInOutError.h"

#include <cstring>

EInOutError EInOutError::FromErrno(const char* action, const std::string& path, int error)
{
    return EInOutError(std::string("Cannot ") + action + " '" + path + "': " + std::strerror(error));
}
