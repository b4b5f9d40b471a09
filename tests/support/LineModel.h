#pragma once
// The line reading of every file, written out as plainly as possible so that the fuzz programs
// and the unit tests can compare the real reader and the splitter against it: skip every byte of code 0 to 32; stop
// at the end; otherwise the line runs to the next CR or LF (or the end), and CR, LF or CR LF ends it.

#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> ModelLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    for (;;) {
        while (i < n && static_cast<unsigned char>(bytes[i]) <= 32)
            ++i;
        if (i == n)
            return lines;
        const std::size_t start = i;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        lines.emplace_back(bytes.substr(start, i - start));
        if (i < n) {
            const bool cr = bytes[i] == '\r';
            ++i;
            if (cr && i < n && bytes[i] == '\n')
                ++i;
        }
    }
}
