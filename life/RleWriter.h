#pragma once
// The universe's current generation as RLE text, for the clipboard and for files.

#include <string>

namespace life {

class StateUniverse;
class Universe;

// "x = W, y = H, rule = B3/S23", then the bounding box row by row in runs of b (dead), o (live)
// and $ (row end), counted when longer than one, in lines of at most 70 characters, ending with
// "!". Dead cells at the end of a row and empty rows at the end are left out, as RLE allows. Lines
// end with LF. An empty universe gives "x = 0, y = 0, rule = ...", then "!".
std::string WriteRle(const Universe& universe);

// The same for a universe of more states, in Golly's letters: "." for state 0, "A" to "X" for
// states 1 to 24, and "pA" to "yO" (a letter from p for each 24 states more) for 25 to 255; the
// header names the rule in Golly's canonical text.
std::string WriteStateRle(const StateUniverse& universe);

}  // namespace life
