#pragma once
// TMemo: a multi-line text box that shows the lines of an 8-bit text file as Windows-1251 text.
// It wraps words at its width and never shows scroll bars; the text stays editable, and nothing
// typed into it is ever saved.

#include "platform/Graphics.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <string>

enum TBorderStyle { bsNone, bsSingle };

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    // Replaces the text with the lines of the file, read with the program's one line reading
    // (blank lines are never delivered). Throws EInOutError when the file cannot be read.
    void LoadFromFile(const std::string& fileName);

    // The number of display lines that the loaded lines fill when words wrap at the box's
    // current width: a line wider than the box counts once for every line it wraps onto.
    int LineCount() const;

    void SetBorderStyle(TBorderStyle style);
    void SetColor(TColor color);

private:
    QStringList FLines;
};
