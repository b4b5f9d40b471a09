#include "support/Utf8Model.h"

#include <cstdint>

TModelUtf8 ModelUtf8(const std::vector<std::string_view>& lines)
{
    TModelUtf8 verdict;
    for (const std::string_view line : lines) {
        std::size_t i = 0;
        while (i < line.size()) {
            const auto lead = static_cast<unsigned char>(line[i]);
            std::size_t length;
            std::uint32_t code;
            if (lead < 0x80) {
                length = 1;
                code = lead;
            } else if ((lead & 0xE0) == 0xC0) {
                length = 2;
                code = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                code = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                code = lead & 0x07;
            } else {
                verdict.Valid = false;
                return verdict;
            }
            if (i + length > line.size()) {
                verdict.Valid = false;
                return verdict;
            }
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(line[i + k]);
                if ((next & 0xC0) != 0x80) {
                    verdict.Valid = false;
                    return verdict;
                }
                code = code << 6 | (next & 0x3F);
            }
            const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
                verdict.Valid = false;
                return verdict;
            }
            verdict.MultiByte = verdict.MultiByte || length > 1;
            i += length;
        }
    }
    return verdict;
}
