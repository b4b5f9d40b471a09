#pragma once
// Where a text is found in the shown document's prose, as the exporter writes it: one
// [chunk, line, column] triple per match, in document order.

class TJsonWriter;
class TTextMatch;

// Writes the array of every match of `match` in the prose of the document's chunks. Lines are the
// lines of a chunk's prose as its box holds them, columns count characters (Unicode code
// points), both from 1.
void WriteMatches(TJsonWriter& json, const TTextMatch& match);
