#include "platform/ProseText.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

void TProseText::AddLine(QStringView line)
{
    if (!FStarts.empty())
        FText += QChar('\n');
    FStarts.push_back(FText.size());
    FText += line;
    FAdvances.push_back(std::numeric_limits<qreal>::quiet_NaN());
    FLongest = std::max(FLongest, line.size());
    FWidth = -1;
}

void TProseText::SetText(const QString& text)
{
    *this = TProseText();
    FText = text;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QChar('\n'), start);
        const qsizetype length = (end < 0 ? text.size() : end) - start;
        FStarts.push_back(start);
        FAdvances.push_back(std::numeric_limits<qreal>::quiet_NaN());
        FLongest = std::max(FLongest, length);
        if (end < 0)
            break;
        start = end + 1;
    }
    if (text.isEmpty()) {
        FStarts.clear();
        FAdvances.clear();
    }
    // Squeezing the text would copy a shared one.
    FStarts.shrink_to_fit();
    FAdvances.shrink_to_fit();
}

void TProseText::Squeeze()
{
    FText.squeeze();
    FStarts.shrink_to_fit();
    FAdvances.shrink_to_fit();
}

QStringView TProseText::Line(int line) const
{
    const qsizetype start = FStarts[line];
    const qsizetype end = line + 1 < LineCount() ? FStarts[line + 1] - 1 : FText.size();
    return QStringView(FText).sliced(start, end - start);
}

void TProseText::FontChanged()
{
    std::fill(FAdvances.begin(), FAdvances.end(), std::numeric_limits<qreal>::quiet_NaN());
    FWidth = -1;
}

qreal TProseText::Height(int line) const
{
    return (line + 1 < Wrapped() ? FWrapped[line + 1].Top : FBottom) - FWrapped[line].Top;
}

std::span<const TProseText::TRowAt> TProseText::RowsOf(int line) const
{
    const TWrappedLine& wrapped = FWrapped[line];
    if (wrapped.Long < 0)
        return {};
    return std::span(FRows).subspan(FLongLines[wrapped.Long].FirstRow, wrapped.Rows);
}

std::span<const qsizetype> TProseText::CutsOf(int line) const
{
    const TWrappedLine& wrapped = FWrapped[line];
    if (wrapped.Long < 0)
        return {};
    const TLongLine& long_ = FLongLines[wrapped.Long];
    return std::span(FCuts).subspan(long_.FirstCut, long_.Cuts);
}

void TProseText::Rewrap(qreal width)
{
    if (width == FWidth)
        return;
    FWidth = width;
    FWrapped.clear();
    FLongLines.clear();
    FRows.clear();
    FCuts.clear();
    FBottom = 0;
    FRowCount = 0;
}

int TProseText::RowCount(const QFont& font, qreal width)
{
    Rewrap(width);
    while (Wrapped() < LineCount())
        WrapNext(font);
    return FRowCount;
}

int TProseText::WrapThrough(const QFont& font, qreal width, qreal top, qreal bottom)
{
    Rewrap(width);
    while (Wrapped() < LineCount() && FBottom <= bottom)
        WrapNext(font);
    const auto after = std::partition_point(FWrapped.begin(), FWrapped.end(),
                                            [top](const TWrappedLine& line) { return line.Top <= top; });
    return std::max(0, static_cast<int>(after - FWrapped.begin()) - 1);
}

void TProseText::WrapTo(const QFont& font, qreal width, int line)
{
    Rewrap(width);
    while (Wrapped() <= line && Wrapped() < LineCount())
        WrapNext(font);
}

int TProseText::LineAt(qsizetype position) const
{
    const auto after = std::upper_bound(FStarts.begin(), FStarts.end(), position);
    return std::max(0, static_cast<int>(after - FStarts.begin()) - 1);
}

// A line that fits the width with room for the font's farthest overhanging glyph is one display
// line. Most prose lines surely fit by their characters' advances and need no shaping at all;
// the others are measured by their advance, and laid out only when a glyph of another font may
// change their height. Qt wraps a line whose last glyph would overhang the edge, so a line that
// merely fits by its advance is laid out to be counted. A line too long to fit is not measured
// at all, and one that Qt would lay out slowly is laid out a piece at a time.
void TProseText::WrapNext(const QFont& font)
{
    const int n = Wrapped();
    const QStringView line = Line(n);
    const TProseFont& facts = TProseFont::Of(font);
    TWrappedLine wrapped{FBottom, 1, -1};
    qreal height;
    if (!LaidOutWhole(line)) {
        const std::vector<qsizetype> cuts = ItemCuts(line);
        const std::vector<TProseRow> rows = WrappedRows(line, cuts, font, FWidth);
        wrapped.Rows = static_cast<int>(rows.size());
        wrapped.Long = static_cast<int>(FLongLines.size());
        FLongLines.push_back({FRows.size(), FCuts.size(), cuts.size()});
        FCuts.insert(FCuts.end(), cuts.begin(), cuts.end());
        height = 0;
        for (const TProseRow& row : rows) {
            FRows.push_back({FStarts[n] + row.Start, FBottom + height});
            height += row.Height;
        }
    } else if (facts.SurelyFits(line, FWidth)) {
        height = facts.RowHeight();
    } else {
        qreal& advance = FAdvances[n];
        if (std::isnan(advance) && !facts.SurelyWider(line, FWidth))
            advance = QFontMetricsF(font).horizontalAdvance(line.toString());
        const bool fits = !std::isnan(advance) && advance + facts.Overhang() <= FWidth;
        if (fits && facts.HasAllGlyphs(line)) {
            height = facts.RowHeight();
        } else {
            const std::unique_ptr<QTextLayout> layout = WrappedLine(line.toString(), font, FWidth);
            if (!fits)
                wrapped.Rows = layout->lineCount();
            height = layout->boundingRect().height();
        }
    }
    FWrapped.push_back(wrapped);
    FBottom += height;
    FRowCount += wrapped.Rows;
}
