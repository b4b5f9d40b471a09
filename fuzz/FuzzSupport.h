#pragma once
// What the fuzz programs share: a private folder for the files of one run, writing an input to a
// real file, and a check that stops the run with a message when an invariant does not hold.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

[[noreturn]] inline void FuzzFail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant failed: %s\n", file, line, what);
    std::abort();
}

// Unlike assert, stays on in every build type.
#define FUZZ_CHECK(condition) ((condition) ? (void)0 : FuzzFail(#condition, __FILE__, __LINE__))

// A new folder under the system's temporary folder, made on first use and removed with its
// contents when the process ends; every process of a -fork or -jobs run has its own.
inline const std::string& FuzzFolder()
{
    struct Folder {
        std::string path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "gridscribe-fuzz-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                FuzzFail("mkdtemp", __FILE__, __LINE__);
            path = pattern;
        }
        ~Folder()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline void WriteFuzzFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        FuzzFail(("cannot write " + path).c_str(), __FILE__, __LINE__);
}

inline std::string ReadFuzzFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        FuzzFail(("cannot read " + path).c_str(), __FILE__, __LINE__);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
