#include "platform/ProseWrap.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// Any line up to this length is laid out whole: even without a break opportunity it costs Qt
// little.
constexpr qsizetype kShortLine = 2048;
// A longer line is laid out whole up to this length when no run without a break opportunity in
// it, its hanging spaces aside, is longer than kLongestWholeRun.
constexpr qsizetype kLongestWholeLine = 65536;
constexpr qsizetype kLongestWholeRun = 1024;

// A piece holds a few display lines of ordinary text; it grows while one display line takes
// all of it.
constexpr qsizetype kPieceLength = 512;
// How far past a display line's end its layout may look.
constexpr qsizetype kLookahead = 8;

// The display lines of `text` laid out at `width`, each handed to `take` until it answers false.
template <typename Take>
void LayOutLines(QTextLayout& layout, qreal width, Take take)
{
    layout.setTextOption(ProseWrapOption());
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        take(row);
    }
    layout.endLayout();
}

} // namespace

const TProseFont& TProseFont::Of(const QFont& font)
{
    static std::map<QString, std::unique_ptr<TProseFont>> known;
    // Nearly every line asks for the font the line before asked for, and comparing two fonts
    // costs far less than spelling out a font's key: fonts that compare equal have one key.
    static QFont last;
    static const TProseFont* lastFacts = nullptr;
    if (lastFacts && font == last)
        return *lastFacts;
    std::unique_ptr<TProseFont>& facts = known[font.key()];
    if (!facts)
        facts.reset(new TProseFont(font));
    last = font;
    lastFacts = facts.get();
    return *facts;
}

TProseFont::TProseFont(const QFont& font)
    : FRaw(QRawFont::fromFont(font)), FKnown(0x10000, false), FHasGlyph(0x10000, false),
      FAdvances(0x10000, std::numeric_limits<qreal>::quiet_NaN()),
      FAsciiPairWidening(kAsciiEnd * kAsciiEnd, std::numeric_limits<qreal>::quiet_NaN()), FFont(font)
{
    const QFontMetricsF metrics(font);
    FOverhang = -std::min(qreal(0), metrics.minRightBearing());
    FAverageAdvance = metrics.averageCharWidth();
    QTextLayout probe(QStringLiteral("x"), font);
    LayOutLines(probe, 1000, [this](const QTextLine& row) { FRowHeight = row.height(); });
}

bool TProseFont::HasAllGlyphs(QStringView text) const
{
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (c.isSurrogate())
            return false;
        if (!FKnown[code]) {
            FKnown[code] = true;
            FHasGlyph[code] = FRaw.supportsCharacter(c);
        }
        if (!FHasGlyph[code])
            return false;
    }
    return true;
}

bool TProseFont::SurelyFits(QStringView text, qreal width) const
{
    // Room for rounding and for kerning that a shared character's script changes.
    constexpr qreal kSlack = 1;
    const QFontMetricsF metrics(FFont);
    const qreal room = width - FOverhang - kSlack;
    qreal bound = 0;
    char16_t previous = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        qreal& advance = FAdvances[code];
        if (std::isnan(advance)) {
            const QChar::Script script = c.script();
            const bool simple = !c.isSurrogate() && code != u'\t' &&
                                (script == QChar::Script_Common || script == QChar::Script_Latin ||
                                 script == QChar::Script_Cyrillic || script == QChar::Script_Greek) &&
                                c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
                                HasAllGlyphs(QStringView(&c, 1));
            advance = simple ? metrics.horizontalAdvance(c) : -1;
        }
        if (advance < 0)
            return false;
        bound += advance;
        if (previous != 0)
            bound += PairWidening(previous, code, metrics);
        if (bound > room)
            return false;
        previous = code;
    }
    return true;
}

// Pairs of ASCII characters, nearly all the pairs of most prose, are looked up in a table; the
// others in a map.
qreal TProseFont::PairWidening(char16_t previous, char16_t code, const QFontMetricsF& metrics) const
{
    const auto measure = [&] {
        const QChar both[] = {QChar(previous), QChar(code)};
        const qreal kerning = metrics.horizontalAdvance(QString(both, 2)) - FAdvances[previous] - FAdvances[code];
        return std::max(qreal(0), kerning);
    };
    if (previous < kAsciiEnd && code < kAsciiEnd) {
        qreal& widening = FAsciiPairWidening[std::size_t{previous} * kAsciiEnd + code];
        if (std::isnan(widening))
            widening = measure();
        return widening;
    }
    const std::uint32_t pair = std::uint32_t{previous} << 16 | code;
    auto known = FPairWidening.find(pair);
    if (known == FPairWidening.end())
        known = FPairWidening.emplace(pair, measure()).first;
    return known->second;
}

bool TProseFont::SurelyWider(QStringView text, qreal width) const
{
    // Even glyphs half as wide as the font's average would not fit.
    return text.size() * FAverageAdvance / 2 > width + FOverhang;
}

QTextOption ProseWrapOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

std::unique_ptr<QTextLayout> WrappedLine(const QString& text, const QFont& font, qreal width)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    qreal height = 0;
    LayOutLines(*layout, width, [&height](QTextLine& row) {
        row.setPosition(QPointF(0, height));
        height += row.height();
    });
    return layout;
}

bool LaidOutWhole(QStringView line)
{
    if (line.size() <= kShortLine)
        return true;
    if (line.size() > kLongestWholeLine)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line.data(), static_cast<int>(line.size()));
    // Spaces at the end of a run hang past the edge and cost the layout nothing.
    qsizetype last = 0;
    for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
        qsizetype end = next;
        while (end > last && line[end - 1] == QChar(' '))
            --end;
        if (end - last > kLongestWholeRun)
            return false;
        last = next;
    }
    return true;
}

namespace {

constexpr qsizetype kLongestItem = 4096;

// The script a character gives its run: none for the characters of no script of their own
// (common, inherited, unknown), nor for a combining mark, which stays with its base character.
QChar::Script RunScript(char32_t code)
{
    const QChar::Script script = QChar::script(code);
    if (script <= QChar::Script_Common)
        return QChar::Script_Common;
    const QChar::Category category = QChar::category(code);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
        return QChar::Script_Common;
    return script;
}

char32_t CodeAt(QStringView line, qsizetype i)
{
    if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(line[i], line[i + 1]);
    return line[i].unicode();
}

// The seams of the whole line inside [from, to), as format ranges relative to `from` that make
// Qt start an item at each of them.
QList<QTextLayout::FormatRange> Seams(QStringView line, std::span<const qsizetype> cuts, qsizetype from,
                                      qsizetype to)
{
    std::vector<qsizetype> seams;
    // A part that starts with characters of no script gives them to the run that follows; the
    // whole line gives them to the run before, and starts a new run where the next script begins.
    QChar::Script before = QChar::Script_Common;
    for (qsizetype i = from - 1; i >= 0 && from - i <= kLongestItem && before == QChar::Script_Common; --i)
        before = RunScript(CodeAt(line, i));
    if (before != QChar::Script_Common) {
        for (qsizetype i = from; i < to; ++i) {
            const QChar::Script script = RunScript(CodeAt(line, i));
            if (script == QChar::Script_Common)
                continue;
            if (script != before && i > from)
                seams.push_back(i);
            break;
        }
    }
    for (auto cut = std::upper_bound(cuts.begin(), cuts.end(), from); cut != cuts.end() && *cut < to; ++cut)
        seams.push_back(*cut);
    std::sort(seams.begin(), seams.end());
    QList<QTextLayout::FormatRange> ranges;
    qsizetype start = from;
    for (const qsizetype seam : seams) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start - from);
        range.length = static_cast<int>(seam - start);
        ranges.append(range);
        start = seam;
    }
    return ranges;
}

} // namespace

std::vector<qsizetype> ItemCuts(QStringView line)
{
    std::vector<qsizetype> cuts;
    QChar::Script run = QChar::Script_Common;
    qsizetype itemStart = 0;
    bool afterTab = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A tab is an item of its own.
        const bool tab = line[i] == QChar('\t');
        const QChar::Script script = RunScript(CodeAt(line, i));
        const bool newRun = script != QChar::Script_Common && script != run && run != QChar::Script_Common;
        if (script != QChar::Script_Common)
            run = script;
        if (newRun || tab || afterTab) {
            itemStart = i;
        } else if (i - itemStart >= kLongestItem) {
            cuts.push_back(i);
            itemStart = i;
        }
        afterTab = tab;
    }
    return cuts;
}

std::vector<TProseRow> WrappedRows(QStringView line, std::span<const qsizetype> cuts, const QFont& font,
                                   qreal width)
{
    std::vector<TProseRow> rows;
    qsizetype start = 0;
    qsizetype piece = kPieceLength;
    while (start < line.size()) {
        qsizetype stop = std::min(line.size(), start + piece);
        if (stop < line.size() && line[stop - 1].isHighSurrogate())
            --stop;
        QTextLayout layout(line.sliced(start, stop - start).toString(), font);
        layout.setFormats(Seams(line, cuts, start, stop));
        std::vector<TProseRow> found;
        LayOutLines(layout, width, [&](const QTextLine& row) {
            found.push_back({start + row.textStart(), row.height()});
        });
        if (stop == line.size()) {
            rows.insert(rows.end(), found.begin(), found.end());
            break;
        }
        // The last display line may go on past the piece, and one that ends close to the
        // piece's end may depend on what follows (its last glyph is kerned with the next): they
        // are laid out again as the start of the next piece.
        std::size_t taken = 0;
        while (taken + 1 < found.size() && found[taken + 1].Start <= stop - kLookahead)
            ++taken;
        if (taken > 0) {
            rows.insert(rows.end(), found.begin(), found.begin() + static_cast<std::ptrdiff_t>(taken));
            start = found[taken].Start;
            piece = kPieceLength;
        } else if (stop - start >= kLongestRow) {
            rows.push_back({start, found.front().Height});
            start = stop;
            piece = kPieceLength;
        } else {
            piece *= 2;
        }
    }
    return rows;
}

std::unique_ptr<QTextLayout> RowLayout(QStringView line, std::span<const qsizetype> cuts, qsizetype from,
                                       qsizetype to, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(line.sliced(from, to - from).toString(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(Seams(line, cuts, from, to));
    layout->beginLayout();
    layout->createLine().setNumColumns(static_cast<int>(to - from));
    layout->endLayout();
    return layout;
}
