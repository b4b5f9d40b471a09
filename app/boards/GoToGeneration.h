#pragma once
// The generation a reader asks Go to generation for, read from what they typed.

#include <QString>

#include <cstdint>
#include <optional>

// A whole number from 0 to UINT64_MAX: digits, which spaces, commas, underscores or apostrophes
// may group ("1,000,000"), or a power written "10^9" or "1e9"; blanks around it are allowed.
// Nothing for any other text, or for a number past UINT64_MAX.
std::optional<std::uint64_t> GenerationNumber(const QString& text);

// What the reader is told when GenerationNumber gives nothing.
QString GenerationNumberProblem(const QString& text);
