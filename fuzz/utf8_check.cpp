// Fuzzes the UTF-8 check: the input is cut into lines at its line feeds, fed to TUtf8Check one
// after another, and its answers must be the plain model's (ModelUtf8); so must those of a
// second check fed every line in pieces of a few bytes, which cut characters anywhere.

#include "FuzzSupport.h"

#include "platform/Utf8.h"
#include "support/Utf8Model.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    constexpr std::size_t kPiece = 3;
    TUtf8Check check;
    TUtf8Check pieces;
    for (const std::string_view line : lines) {
        check.Feed(line);
        for (std::size_t at = 0; at < line.size(); at += kPiece)
            pieces.FeedPiece(line.substr(at, kPiece));
        pieces.EndLine();
    }
    const TModelUtf8 model = ModelUtf8(lines);
    for (const TUtf8Check& fed : {check, pieces}) {
        FUZZ_CHECK(fed.Valid() == model.Valid);
        if (model.Valid)
            FUZZ_CHECK(fed.HasMultiByte() == model.MultiByte);
        FUZZ_CHECK(fed.IsUtf8() == (model.Valid && model.MultiByte));
    }
    return 0;
}
