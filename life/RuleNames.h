#pragma once
// The names of well-known Life-like rules, as Golly's rule dialog, LifeViewer and LifeWiki's list
// of Life-like cellular automata use them.

#include <optional>
#include <string_view>

namespace life {

// The rule text ("B36/S23") of a rule's name ("HighLife"), or nothing for a name not known here.
// Case, blanks, '-', '_' and apostrophes do not count, and "&" is "and": "Day & Night",
// "DayAndNight" and "day and night" are one rule.
std::optional<std::string_view> NamedRule(std::string_view name);

}  // namespace life
