#pragma once
// TMemo: a multi-line text box that shows the lines of an 8-bit text file as Windows-1251 text,
// wrapping words at its width, without scroll bars.
//
// A document can hold thousands of boxes, and a full Qt text editor costs about a third of a
// millisecond and tens of kilobytes each, so the box draws its own text and becomes an editor
// only when the user clicks into it or tabs to it. The text stays editable that way; nothing
// typed into it is ever saved.

#include "platform/Graphics.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;
class QTextLayout;

enum TBorderStyle { bsNone, bsSingle };

class TMemo : public QWidget {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // Replaces the text with the lines of the file, read with the program's one line reading
    // (blank lines are never delivered). Throws EInOutError when the file cannot be read.
    void LoadFromFile(const std::string& fileName);

    // The number of display lines that the loaded lines fill when words wrap at the box's
    // current width: a line wider than the box counts once for every line it wraps onto.
    int LineCount() const;

    // The text as shown (or as edited), lines joined by '\n'.
    QString Text() const;

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // The editor the box has become, or null while it only shows its text.
    QPlainTextEdit* Editor() const { return FEditor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal WrapWidth() const;
    void LayOut() const;
    void BecomeEditor();

    QStringList FLines;
    TBorderStyle FBorderStyle = bsSingle;
    TColor FColor = clWhite;
    QPlainTextEdit* FEditor = nullptr;
    // The wrapped lines as last drawn; rebuilt when the text, the width or the font changes.
    mutable std::vector<std::unique_ptr<QTextLayout>> FLayouts;
};
