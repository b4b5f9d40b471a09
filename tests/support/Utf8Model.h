#pragma once
// UTF-8 checked as plainly as possible: every character decoded to its code point and held
// against the definition. The fuzz program and the unit tests hold TUtf8Check, which is built for
// speed, against it.

#include <string_view>
#include <vector>

struct TModelUtf8 {
    bool Valid = true;       // every character well formed: no overlong form, no surrogate, none past U+10FFFF
    bool MultiByte = false;  // a character of more than one byte before the first malformed one
};

// The verdict over the lines of a file, each checked whole.
TModelUtf8 ModelUtf8(const std::vector<std::string_view>& lines);
