#pragma once
// TMemo: a multi-line text box that shows the lines of an 8-bit text file as Windows-1251 (or
// UTF-8) text, wrapping words at its width, without scroll bars.
//
// A document can hold thousands of boxes, and a full Qt text editor costs about a third of a
// millisecond and tens of kilobytes each, so the box draws its own text and becomes an editor
// only when the user clicks into it or tabs to it. The text stays editable that way; nothing
// typed into it is ever saved. It draws only the lines in view, and wraps only the lines down to
// them (all of them to count its display lines), in time linear in the text whatever the text.
//
// A box whose text is too large for an editor to stay responsive never becomes one: it stays
// read-only, and its text can be selected with the mouse and copied.

#include "platform/Graphics.h"
#include "platform/ProseFile.h"
#include "platform/ProseText.h"
#include "platform/ScrollBox.h"
#include "platform/TextMatch.h"
#include "platform/Utf8.h"

#include <QWidget>

#include <memory>
#include <string>
#include <utility>

class QPlainTextEdit;
class TTextReader;

enum TBorderStyle { bsNone, bsSingle };

class TMemo : public QWidget, public TTallControl {
    Q_OBJECT

public:
    // A line longer than this many bytes is shown cut after them, with an ellipsis.
    static constexpr std::size_t kLongestShownLine = ::kLongestShownLine;
    // The most text, and the longest line, that the box hands to an editor.
    static constexpr qsizetype kMostEditableText = 256 * 1024;
    static constexpr qsizetype kLongestEditableLine = 16 * 1024;

    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // Replaces the text with the lines of the file, read with the program's one line reading
    // (blank lines are never delivered) and decoded from `encoding`. Throws EInOutError when the
    // file cannot be read.
    void LoadFromFile(const std::string& fileName, TTextEncoding encoding = TTextEncoding::Windows1251);
    // Replaces the text with prose read before, sharing its text.
    void SetProse(const TProse& prose);

    // Whether the last load cut a line longer than kLongestShownLine.
    bool LinesCut() const { return FLinesCut; }

    // The number of display lines that the loaded lines fill when words wrap at the box's
    // current width: a line wider than the box counts once for every line it wraps onto.
    int LineCount() const;

    // The text as shown (or as edited), lines joined by '\n'.
    QString Text() const;
    // The text as loaded, lines joined by '\n', whatever has been typed into the box since.
    const QString& LoadedText() const { return FProse.Text(); }

    // Marks every match of `match` in the loaded text, the one that starts at `current` (if any)
    // apart from the others; a null match marks nothing. The text itself does not change.
    void SetHighlight(std::shared_ptr<const TTextMatch> match, qsizetype current = -1);
    const TTextMatch* Highlight() const { return FUse ? FUse->Highlight.get() : nullptr; }
    qsizetype CurrentHighlight() const { return FUse ? FUse->Current : -1; }
    // The display line that holds position `position` of the loaded text: its top and height
    // from the top of the whole box (a box taller than a widget included), and the left and
    // width of the text area.
    TPlace RowPlace(qsizetype position) const;

    // Whether the box becomes an editor when clicked; a box too large for one stays read-only.
    bool Editable() const;
    // The text selected in a read-only box.
    QString SelectedText() const;

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // The editor the box has become, or null while it only shows its text.
    QPlainTextEdit* Editor() const { return FUse ? FUse->Editor : nullptr; }

    // A box taller than a widget can be shows its text from pixel row `top` down.
    void ShowFrom(std::int64_t top) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal WrapWidth() const;
    QPointF TextOrigin() const;
    void BecomeEditor();
    void ForwardToEditor(QMouseEvent* event);
    qsizetype PositionAt(QPointF point) const;
    void CopySelection() const;
    void SelectAll();
    void HighlightInEditor();

    mutable TProseText FProse;
    bool FLinesCut = false;
    TBorderStyle FBorderStyle = bsSingle;
    TColor FColor = clWhite;
    // What a box needs once it is clicked into, searched or edited, which most boxes of a long
    // document never are: made the first time it is needed, by Use().
    struct TUse {
        QPlainTextEdit* Editor = nullptr;
        bool Forwarding = false;
        std::shared_ptr<const TTextMatch> Highlight;
        qsizetype Current = -1;
        // The selection of a read-only box, as positions in the text.
        qsizetype Anchor = 0;
        qsizetype Cursor = 0;
    };
    TUse& Use();
    // The selection's start and end; nothing is selected in a box that was never used.
    std::pair<qsizetype, qsizetype> Selection() const;
    std::unique_ptr<TUse> FUse;
    // The first pixel row of the box that its widget shows.
    std::int64_t FShownTop = 0;
};
