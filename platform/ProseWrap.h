#pragma once
// Wrapping one prose line at a width, the way a QPlainTextEdit that wraps at word boundaries or
// anywhere lays it out, in time linear in the line's length.
//
// Qt's own layout of a line costs, for every display line, a pass over the rest of the word it
// breaks, so a long run without a break opportunity costs the square of its length. A line of
// ordinary length is laid out by Qt whole; a longer one is laid out a piece at a time, each piece
// a few display lines long and starting where a display line starts: every display line of a
// piece but its last ends where it would in the whole line, and the last (with any that ends too
// close to the piece's end to know what follows it) is laid out again at the start of the next.

#include <QFont>
#include <QRawFont>
#include <QString>
#include <QTextOption>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class QFontMetricsF;
class QTextLayout;

// What wrapping needs to know of a font, worked out once per font.
class TProseFont {
public:
    static const TProseFont& Of(const QFont& font);

    // The height of a display line whose glyphs all come from the font itself.
    qreal RowHeight() const { return FRowHeight; }
    // How far the font's farthest glyph reaches past its advance on the right.
    qreal Overhang() const { return FOverhang; }
    // True when every character of the text has a glyph of the font itself, so that no fallback
    // font with other ascents and descents changes the height of its display lines.
    bool HasAllGlyphs(QStringView text) const;
    // True when the text is so long that it cannot fit `width` whatever its glyphs.
    bool SurelyWider(QStringView text, qreal width) const;
    // True when the text surely fits `width` with room for the farthest overhang, and all its
    // glyphs come from the font itself: its characters' advances, with each neighbouring
    // pair's kerning where it widens, bound its advance from above. Only for text of simple
    // scripts (Latin, Cyrillic, Greek and the characters they share), whose advance is its
    // glyphs' advances and their pairs' kerning; for other text it says false.
    bool SurelyFits(QStringView text, qreal width) const;

private:
    explicit TProseFont(const QFont& font);
    // How much the pair of characters, each of a known advance, widens their advance.
    qreal PairWidening(char16_t previous, char16_t code, const QFontMetricsF& metrics) const;

    static constexpr std::size_t kAsciiEnd = 128;

    QRawFont FRaw;
    qreal FRowHeight = 0;
    qreal FOverhang = 0;
    qreal FAverageAdvance = 0;
    // Per character of the basic plane: whether it has been looked up, and whether it has a glyph.
    mutable std::vector<bool> FKnown;
    mutable std::vector<bool> FHasGlyph;
    // Per character of the basic plane: its advance, -1 for one of no simple script or without
    // a glyph of the font, NaN until looked up; and how much each pair met so far widens, of
    // two ASCII characters in a table (NaN until met) and of others in a map.
    mutable std::vector<qreal> FAdvances;
    mutable std::vector<qreal> FAsciiPairWidening;
    mutable std::unordered_map<std::uint32_t, qreal> FPairWidening;
    QFont FFont;
};

QTextOption ProseWrapOption();

// The line laid out whole at `width`, its display lines stacked from the top.
std::unique_ptr<QTextLayout> WrappedLine(const QString& text, const QFont& font, qreal width);

// Whether Qt lays the line out whole at little cost: a line of ordinary length, or a longer one
// whose runs without a break opportunity are all short and that is not too long to be laid out
// again whenever it is painted. Other lines are laid out a piece at a time.
bool LaidOutWhole(QStringView line);

// Qt shapes the line in items, one per run of a script, and cuts a run longer than 4096
// characters into items of that length; a glyph at the seam of two items is not kerned with the
// next. A piece or a display line laid out alone gets the seams that fall inside it from the
// whole line, so its glyphs stand where they would in the whole line: the cuts inside runs, worked
// out once per line, and the start of a run where a display line starts with characters of no
// script (spaces, digits, punctuation), which the whole line gives to the run before.
std::vector<qsizetype> ItemCuts(QStringView line);

// One display line of a long line: where it starts in the line and how tall it is.
struct TProseRow {
    qsizetype Start;
    qreal Height;
};

// The display lines of `line` wrapped at `width`, laid out a piece at a time; `cuts` are the
// line's ItemCuts. A display line never holds more than kLongestRow characters: one that would
// (characters without width) is cut there.
constexpr qsizetype kLongestRow = 65536;
std::vector<TProseRow> WrappedRows(QStringView line, std::span<const qsizetype> cuts, const QFont& font,
                                   qreal width);

// The display line [from, to) of `line` laid out alone, to be drawn where it stands.
std::unique_ptr<QTextLayout> RowLayout(QStringView line, std::span<const qsizetype> cuts, qsizetype from,
                                       qsizetype to, const QFont& font);
