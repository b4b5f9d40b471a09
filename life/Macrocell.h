#pragma once
// Golly's macrocell format, the quadtree written out node by node: a pattern of any size in a
// text as large as its distinct parts.
//
//   [M2] (gridscribe)        the first line, "[M2]" and anything after it
//   #R B3/S23                the rule
//   #G 1000                  the generation, when not 0
//   #C ...                   comments (#N and any other # line too)
//   ...*$..**$               a leaf, 8 x 8 cells: rows ended by $, . dead, * live; the dead
//                            cells at a row's end and the empty rows at the end left out
//   4 0 1 0 2                a node: its level (4 or more) and its four children, north west,
//                            north east, south west, south east, each the number of an earlier
//                            leaf or node line (from 1, in the order of those lines) or 0 for
//                            an empty square
//
// The last node is the root, placed as QuadPattern says (where Golly places it). Golly also
// writes multi-state files, whose leaves are level-1 nodes "1 s0 s1 s2 s3", the states (0 to
// 255) of a 2 x 2 square's cells, with nodes of level 2 and more above them; the Life engine
// runs none of their rules, and they are read as a list of state cells alone.

#include "life/QuadPattern.h"
#include "life/Rule.h"
#include "life/StateCell.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace life {

class QuadUniverse;

// The universe's current generation with its rule. Lines end with LF.
std::string WriteMacrocell(const QuadUniverse& universe);

// Raised for a text that is no two-state macrocell file; the message names the line.
class MacrocellError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct Macrocell {
    Rule PatternRule;        // Conway's Life when the file names none
    QuadPattern Pattern;     // with the file's generation
};

// Reads a two-state macrocell file (LF or CRLF lines) as a tree, however many cells it holds.
// Throws MacrocellError, also for a multi-state file.
Macrocell ReadMacrocell(std::string_view text);

struct StateMacrocell {
    std::string RuleText;       // the #R line's, as written; empty when there is none
    UInt128 Generation = 0;
    bool MultiState = false;
    std::vector<StateCell> Cells;   // row by row from the top, each row from the west
};

// Reads a macrocell file of either kind as its list of live cells (state 1 for a two-state
// file). Throws MacrocellError for a malformed file and for one whose cells are more than
// `limit` or lie outside the 32-bit plane.
StateMacrocell ReadStateMacrocell(std::string_view text, std::size_t limit = std::size_t{1} << 24);

}  // namespace life
