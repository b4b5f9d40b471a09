#include "platform/Memo.h"

#include "platform/TextFile.h"
#include "platform/Windows1251.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <qdrawutil.h>

namespace {

// The default border: one sunken line on every edge.
constexpr int kBorderWidth = 1;
// The text keeps one pixel to every edge of the text area, so a line of the 13-pixel font fits
// a 14-pixel row.
constexpr int kTextMargin = 1;

QTextOption WrapOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// One prose line wrapped at `width`, its display lines stacked from the top.
std::unique_ptr<QTextLayout> Wrapped(const QString& text, const QFont& font, qreal width)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    layout->setTextOption(WrapOption());
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, height));
        height += row.height();
    }
    layout->endLayout();
    return layout;
}

} // namespace

TMemo::TMemo(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
}

TMemo::~TMemo() = default;

void TMemo::LoadFromFile(const std::string& fileName)
{
    TTextReader reader(fileName);
    QStringList lines;
    std::string_view line;
    while (reader.NextLine(line))
        lines.append(DecodeWindows1251(line));
    reader.Close();
    FLines = std::move(lines);
    FLayouts.clear();
    if (FEditor)
        FEditor->setPlainText(FLines.join(QChar('\n')));
    update();
}

QString TMemo::Text() const
{
    return FEditor ? FEditor->toPlainText() : FLines.join(QChar('\n'));
}

qreal TMemo::WrapWidth() const
{
    return qMax(0, contentsRect().width() - 2 * kTextMargin);
}

void TMemo::LayOut() const
{
    if (!FLayouts.empty() || FLines.isEmpty())
        return;
    const qreal width = WrapWidth();
    for (const QString& text : FLines)
        FLayouts.push_back(Wrapped(text, font(), width));
}

int TMemo::LineCount() const
{
    // A line that fits the text area with room for the font's farthest overhanging glyph is one
    // display line; only the others are wrapped to be counted (the full layout is the costly
    // part, and most prose lines are short). Qt wraps a line whose last glyph would overhang the
    // edge, so a line that merely fits by its advance can still take two.
    const qreal width = WrapWidth();
    const QFontMetricsF metrics(font());
    const qreal overhang = -qMin(qreal(0), metrics.minRightBearing());
    int count = 0;
    for (const QString& text : FLines)
        count += metrics.horizontalAdvance(text) + overhang <= width ? 1 : Wrapped(text, font(), width)->lineCount();
    return count;
}

void TMemo::SetBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    const int border = style == bsSingle ? kBorderWidth : 0;
    setContentsMargins(border, border, border, border);
    FLayouts.clear();
    if (FEditor)
        FEditor->setGeometry(contentsRect());
    update();
}

void TMemo::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    if (FEditor) {
        QPalette colors = FEditor->palette();
        colors.setColor(QPalette::Base, QColor::fromRgb(PixelOf(color)));
        FEditor->setPalette(colors);
    }
    update();
}

void TMemo::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgb(PixelOf(FColor)));
    if (FBorderStyle == bsSingle)
        qDrawShadePanel(&painter, rect(), palette(), true, kBorderWidth);
    if (FEditor)
        return;
    LayOut();
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(contentsRect());
    const QPointF origin = contentsRect().topLeft() + QPointF(kTextMargin, kTextMargin);
    qreal top = 0;
    for (const auto& layout : FLayouts) {
        const qreal height = layout->boundingRect().height();
        if (origin.y() + top > event->rect().bottom())
            break;
        if (origin.y() + top + height >= event->rect().top())
            layout->draw(&painter, origin + QPointF(0, top));
        top += height;
    }
}

void TMemo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FLayouts.clear();
    if (FEditor)
        FEditor->setGeometry(contentsRect());
}

void TMemo::mousePressEvent(QMouseEvent* event)
{
    BecomeEditor();
    // The click that made the editor places its cursor.
    const QPoint inEditor = FEditor->viewport()->mapFrom(this, event->position().toPoint());
    FEditor->setTextCursor(FEditor->cursorForPosition(inEditor));
}

void TMemo::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    BecomeEditor();
}

void TMemo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FLayouts.clear();
}

// The editor shows the same text in the same place: no frame of its own (the box draws it),
// the same margin, wrapping and colour, no scroll bars. The box hands it the focus for good.
void TMemo::BecomeEditor()
{
    if (FEditor)
        return;
    FEditor = new QPlainTextEdit(this);
    FEditor->setFrameStyle(QFrame::NoFrame);
    FEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEditor->document()->setDocumentMargin(kTextMargin);
    FEditor->setWordWrapMode(WrapOption().wrapMode());
    QPalette colors = FEditor->palette();
    colors.setColor(QPalette::Base, QColor::fromRgb(PixelOf(FColor)));
    FEditor->setPalette(colors);
    FEditor->setPlainText(FLines.join(QChar('\n')));
    FEditor->setGeometry(contentsRect());
    FEditor->show();
    setFocusProxy(FEditor);
    FEditor->setFocus(Qt::MouseFocusReason);
    FLayouts.clear();
}
