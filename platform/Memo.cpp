#include "platform/Memo.h"

#include "platform/TextFile.h"
#include "platform/Windows1251.h"

#include <QTextLayout>

namespace {

// The text keeps one pixel to every edge, so a line of the 13-pixel font fits a 14-pixel row.
constexpr qreal kTextMargin = 1;

} // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(kTextMargin);
}

void TMemo::LoadFromFile(const std::string& fileName)
{
    TTextReader reader(fileName);
    QStringList lines;
    std::string line;
    while (reader.NextLine(line))
        lines.append(DecodeWindows1251(line));
    reader.Close();
    FLines = std::move(lines);
    setPlainText(FLines.join(QChar('\n')));
}

int TMemo::LineCount() const
{
    // The same wrapping rule and width that the box's own text layout uses.
    const qreal width =
        qMax<qreal>(0, contentsRect().width() - 2 * document()->documentMargin());
    const QTextOption option = document()->defaultTextOption();
    int count = 0;
    for (const QString& text : FLines) {
        QTextLayout layout(text, font());
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
    }
    return count;
}

void TMemo::SetBorderStyle(TBorderStyle style)
{
    setFrameStyle(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
}

void TMemo::SetColor(TColor color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, QColor::fromRgb(PixelOf(color)));
    setPalette(colors);
}
