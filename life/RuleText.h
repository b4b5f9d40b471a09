#pragma once
// What the rule readers, of two states and of the multi-state families, share about rule texts.

#include <algorithm>
#include <string_view>

namespace life {

// The text without the blanks around it.
inline std::string_view TrimmedRule(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

inline char LowerLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the texts are the same but for the case of their letters.
inline bool SameLetters(std::string_view text, std::string_view word)
{
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return LowerLetter(a) == LowerLetter(b);
           });
}

inline bool StartsWithLetters(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() && SameLetters(text.substr(0, word.size()), word);
}

}  // namespace life
