#pragma once
// Outputs that would overwrite what they must not: the collection, or one another.

#include "tools/render/Options.h"

#include <optional>
#include <string>

// Why the outputs cannot be written as asked: one of them is the collection, by whatever name
// (a link, a second name of the file, a board's picture DIR/N.png of --boards DIR), or two of
// them are one file (--json and --png naming the same file, or either naming a board's picture
// of --boards); nothing when they all lie apart.
std::optional<std::string> OutputClash(const TRenderOptions& options);
