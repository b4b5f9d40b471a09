#pragma once
// The text of a prose box and its display lines when words wrap at a width.
//
// The lines are kept as one string; a line's display lines are worked out when first needed,
// from the top down, and kept as a few numbers per line: where the line starts, how many display
// lines it fills and how far down it starts. Only a line wrapped a piece at a time keeps where
// each of its display lines starts. A line's advance is measured once, whatever the width.

#include "platform/ProseWrap.h"

#include <QFont>
#include <QString>

#include <span>
#include <vector>

class TProseText {
public:
    // Adds a line at the end.
    void AddLine(QStringView line);
    // Replaces everything with the lines of `text`, joined by '\n'; the text is shared, not copied.
    void SetText(const QString& text);
    // Gives back the room that adding lines kept in reserve.
    void Squeeze();

    // The lines joined by '\n'.
    const QString& Text() const { return FText; }
    int LineCount() const { return static_cast<int>(FStarts.size()); }
    QStringView Line(int line) const;
    // The length of the longest line.
    qsizetype LongestLine() const { return FLongest; }

    // Forgets every measure: the font changed.
    void FontChanged();

    // The number of display lines of the whole text at `width`.
    int RowCount(const QFont& font, qreal width);

    // Wraps the lines at `width` down to the first that starts below `bottom` (or to the end),
    // and returns the index of the line that holds `top` (or the first line); Top() and the rest
    // describe the lines wrapped so far.
    int WrapThrough(const QFont& font, qreal width, qreal top, qreal bottom);
    int Wrapped() const { return static_cast<int>(FWrapped.size()); }
    // Wraps the lines at `width` down to line `line`.
    void WrapTo(const QFont& font, qreal width, int line);
    // The line that holds position `position` of Text() (a line's end belongs to it).
    int LineAt(qsizetype position) const;
    // How far down line `line` starts, and how tall it is.
    qreal Top(int line) const { return FWrapped[line].Top; }
    qreal Height(int line) const;
    // The display lines of a line wrapped a piece at a time, as start in Text() and top; empty
    // for a line laid out whole.
    struct TRowAt {
        qsizetype Start;
        qreal Top;
    };
    std::span<const TRowAt> RowsOf(int line) const;
    // The line's ItemCuts, for a line wrapped a piece at a time.
    std::span<const qsizetype> CutsOf(int line) const;
    // Where line `line` starts in Text().
    qsizetype Start(int line) const { return FStarts[line]; }

private:
    struct TWrappedLine {
        qreal Top;
        int Rows;
        int Long;   // its entry in FLongLines, or -1 for a line laid out whole
    };
    struct TLongLine {
        std::size_t FirstRow;   // in FRows
        std::size_t FirstCut;   // in FCuts
        std::size_t Cuts;
    };
    void Rewrap(qreal width);
    void WrapNext(const QFont& font);

    QString FText;
    std::vector<qsizetype> FStarts;
    qsizetype FLongest = 0;
    std::vector<qreal> FAdvances;   // NaN until measured

    qreal FWidth = -1;
    std::vector<TWrappedLine> FWrapped;
    std::vector<TLongLine> FLongLines;
    std::vector<TRowAt> FRows;
    std::vector<qsizetype> FCuts;
    qreal FBottom = 0;
    int FRowCount = 0;
};
