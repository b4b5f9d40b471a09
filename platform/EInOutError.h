#pragma once
// The input/output exception: raised by every failed open, create, read, write or close of a
// file. Its message names the file and the operating system's reason.

#include <stdexcept>
#include <string>

class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "Cannot <action> '<path>': <strerror(error)>"
    static EInOutError FromErrno(const char* action, const std::string& path, int error);
};
