#pragma once
// The shown document as data: the window, the scroll box, and every chunk's prose box and board
// view with its format verdict and its live cells.

#include <QString>

#include <optional>

class TForm1;
class TJsonWriter;
class TTextMatch;

// `error` is the message of a failed Open (null in the JSON when there is none). Chunks whose
// memo or board view was not made, as after an Open that failed part-way, are left out. The
// document is written as it is read from the views, so no part of it is held in memory.
// With `run`, after the boards have run, every board also gives its rule, generation and
// population, and its live cells are those of the generation it shows inside its own rectangle;
// a board grown to its stage gives its stage's size and what the stage shows. With `find`, the document
// also lists every match of it in the prose as "matches".
void WriteDocumentJson(TJsonWriter& json, const TForm1& form, const std::optional<QString>& error, bool run = false,
                       const TTextMatch* find = nullptr);
