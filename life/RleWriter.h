#pragma once
// The universe's current generation as RLE text, for the clipboard and for files.

#include <string>

namespace life {

class Universe;

// "x = W, y = H, rule = B3/S23", then the bounding box row by row in runs of b (dead), o (live)
// and $ (row end), counted when longer than one, in lines of at most 70 characters, ending with
// "!". Dead cells at the end of a row and empty rows at the end are left out, as RLE allows. Lines
// end with LF. An empty universe gives "x = 0, y = 0, rule = ...", then "!".
std::string WriteRle(const Universe& universe);

}  // namespace life
