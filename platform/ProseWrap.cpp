#include "platform/ProseWrap.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <map>

namespace {

// Any line up to this length is laid out whole: even without a break opportunity it costs Qt
// little.
constexpr qsizetype kShortLine = 2048;
// A longer line is laid out whole up to this length when no run without a break opportunity in
// it is longer than kLongestWholeRun.
constexpr qsizetype kLongestWholeLine = 65536;
constexpr qsizetype kLongestWholeRun = 1024;

// A piece holds a few display lines of ordinary text; it grows while one display line takes
// all of it.
constexpr qsizetype kPieceLength = 512;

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
    std::unique_ptr<TProseFont>& facts = known[font.key()];
    if (!facts)
        facts.reset(new TProseFont(font));
    return *facts;
}

TProseFont::TProseFont(const QFont& font)
    : FRaw(QRawFont::fromFont(font)), FKnown(0x10000, false), FHasGlyph(0x10000, false)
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
    qsizetype last = 0;
    for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
        if (next - last > kLongestWholeRun)
            return false;
        last = next;
    }
    return true;
}

std::vector<TProseRow> WrappedRows(QStringView text, const QFont& font, qreal width)
{
    std::vector<TProseRow> rows;
    qsizetype start = 0;
    qsizetype piece = kPieceLength;
    while (start < text.size()) {
        qsizetype stop = std::min(text.size(), start + piece);
        if (stop < text.size() && text[stop - 1].isHighSurrogate())
            --stop;
        QTextLayout layout(text.sliced(start, stop - start).toString(), font);
        std::vector<TProseRow> found;
        LayOutLines(layout, width, [&](const QTextLine& row) {
            found.push_back({start + row.textStart(), row.height()});
        });
        if (stop == text.size()) {
            rows.insert(rows.end(), found.begin(), found.end());
            break;
        }
        if (found.size() >= 2) {
            // The last display line may go on past the piece: it starts the next one.
            rows.insert(rows.end(), found.begin(), found.end() - 1);
            start = found.back().Start;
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

std::unique_ptr<QTextLayout> RowLayout(const QString& text, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    layout->createLine().setNumColumns(static_cast<int>(text.size()));
    layout->endLayout();
    return layout;
}
