#include "platform/Memo.h"

#include "platform/TextFile.h"
#include "platform/Windows1251.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextLayout>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

// The default border: one sunken line on every edge.
constexpr int kBorderWidth = 1;
// The text keeps one pixel to every edge of the text area, so a line of the 13-pixel font fits
// a 14-pixel row.
constexpr int kTextMargin = 1;

// The prose is black on the box's colour whatever the desktop's theme, as the window's design
// assumes.
const QColor kProseColor = Qt::black;
// Found text is marked as a reader knows it from a marker pen: yellow, and the match the view was
// brought to in orange.
const QColor kMatchColor(255, 255, 0);
const QColor kCurrentMatchColor(255, 150, 50);

// The part of a line too long to show that is shown: its first kLongestShownLine bytes, less a
// UTF-8 character they would cut.
std::string_view ShownPart(std::string_view line, TTextEncoding encoding)
{
    std::size_t size = TMemo::kLongestShownLine;
    if (encoding == TTextEncoding::Utf8)
        while (size > 0 && (static_cast<unsigned char>(line[size]) & 0xC0) == 0x80)
            --size;
    return line.substr(0, size);
}

QString Decoded(std::string_view bytes, TTextEncoding encoding)
{
    if (encoding == TTextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return DecodeWindows1251(bytes);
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

void TMemo::LoadFromFile(const std::string& fileName, TTextEncoding encoding)
{
    TTextReader reader(fileName);
    LoadFromFile(reader, encoding);
}

void TMemo::LoadFromFile(TTextReader& reader, TTextEncoding encoding)
{
    reader.SetLineLimit(kLongestShownLine);
    TProseText prose;
    bool cut = false;
    std::string_view line;
    while (reader.NextLine(line)) {
        if (line.size() <= kLongestShownLine) {
            prose.AddLine(Decoded(line, encoding));
        } else {
            prose.AddLine(Decoded(ShownPart(line, encoding), encoding) + QChar(0x2026));
            cut = true;
        }
    }
    reader.Close();
    prose.Squeeze();
    FProse = std::move(prose);
    FLinesCut = cut;
    FAnchor = FCursor = 0;
    FCurrent = -1;
    setToolTip(Editable() ? QString()
                          : tr("This text is too large to edit here; it can be selected and copied."));
    if (FEditor) {
        if (Editable()) {
            FEditor->setPlainText(FProse.Text());
            HighlightInEditor();
        } else {
            setFocusProxy(nullptr);
            delete FEditor;
            FEditor = nullptr;
        }
    }
    update();
}

QString TMemo::Text() const
{
    return FEditor ? FEditor->toPlainText() : FProse.Text();
}

bool TMemo::Editable() const
{
    return FProse.Text().size() <= kMostEditableText && FProse.LongestLine() <= kLongestEditableLine;
}

QString TMemo::SelectedText() const
{
    const auto [from, to] = std::minmax(FAnchor, FCursor);
    return FProse.Text().mid(from, to - from);
}

qreal TMemo::WrapWidth() const
{
    return qMax(0, contentsRect().width() - 2 * kTextMargin);
}

QPointF TMemo::TextOrigin() const
{
    return contentsRect().topLeft() + QPointF(kTextMargin, kTextMargin - static_cast<qreal>(FShownTop));
}

void TMemo::ShowFrom(std::int64_t top)
{
    if (top == FShownTop)
        return;
    FShownTop = top;
    update();
}

int TMemo::LineCount() const
{
    return FProse.RowCount(font(), WrapWidth());
}

void TMemo::SetBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    const int border = style == bsSingle ? kBorderWidth : 0;
    setContentsMargins(border, border, border, border);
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

// Only the lines in the area to paint are laid out, and of a line wrapped a piece at a time only
// the display lines in it.
void TMemo::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgb(PixelOf(FColor)));
    if (FBorderStyle == bsSingle)
        qDrawShadePanel(&painter, rect(), palette(), true, kBorderWidth);
    if (FEditor)
        return;
    painter.setPen(kProseColor);
    painter.setClipRect(contentsRect());
    const QPointF origin = TextOrigin();
    const qreal width = WrapWidth();
    const qreal top = event->rect().top() - origin.y();
    const qreal bottom = event->rect().bottom() - origin.y();
    const auto [selectionStart, selectionEnd] = std::minmax(FAnchor, FCursor);
    // The matches, then the selection over them, in the display line at `start`.
    auto formats = [&, selectionStart = selectionStart, selectionEnd = selectionEnd](qsizetype start, qsizetype length) {
        QList<QTextLayout::FormatRange> ranges;
        auto mark = [&](qsizetype from, qsizetype to, const QBrush& background, const QBrush& foreground) {
            from = std::max(from, start);
            to = std::min(to, start + length);
            if (from >= to)
                return;
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(from - start);
            range.length = static_cast<int>(to - from);
            range.format.setBackground(background);
            range.format.setForeground(foreground);
            ranges.append(range);
        };
        if (FHighlight && length > 0) {
            const qsizetype matchLength = FHighlight->Length();
            const qsizetype last = start + length - 1;
            const QString& text = FProse.Text();
            for (qsizetype at = FHighlight->IndexIn(text, std::max<qsizetype>(0, start - matchLength + 1), last);
                 at >= 0; at = FHighlight->IndexIn(text, at + 1, last))
                mark(at, at + matchLength, at == FCurrent ? kCurrentMatchColor : kMatchColor, kProseColor);
        }
        mark(selectionStart, selectionEnd, palette().brush(QPalette::Highlight),
             palette().brush(QPalette::HighlightedText));
        return ranges;
    };
    for (int n = FProse.WrapThrough(font(), width, top, bottom); n < FProse.Wrapped(); ++n) {
        if (FProse.Top(n) > bottom)
            break;
        const QStringView line = FProse.Line(n);
        const std::span<const TProseText::TRowAt> rows = FProse.RowsOf(n);
        if (rows.empty()) {
            WrappedLine(line.toString(), font(), width)
                ->draw(&painter, origin + QPointF(0, FProse.Top(n)), formats(FProse.Start(n), line.size()));
            continue;
        }
        const qsizetype lineEnd = FProse.Start(n) + line.size();
        auto row = std::partition_point(rows.begin(), rows.end(), [top](const auto& r) { return r.Top <= top; });
        if (row != rows.begin())
            --row;
        const qsizetype start = FProse.Start(n);
        for (; row != rows.end() && row->Top <= bottom; ++row) {
            const qsizetype end = row + 1 != rows.end() ? (row + 1)->Start : lineEnd;
            RowLayout(line, FProse.CutsOf(n), row->Start - start, end - start, font())
                ->draw(&painter, origin + QPointF(0, row->Top), formats(row->Start, end - row->Start));
        }
    }
}

void TMemo::SetHighlight(std::shared_ptr<const TTextMatch> match, qsizetype current)
{
    if (match == FHighlight && current == FCurrent)
        return;
    FHighlight = std::move(match);
    FCurrent = FHighlight ? current : -1;
    if (FEditor)
        HighlightInEditor();
    update();
}

TPlace TMemo::RowPlace(qsizetype position) const
{
    const QPointF origin = contentsRect().topLeft() + QPointF(kTextMargin, kTextMargin);
    const qreal width = WrapWidth();
    const auto place = [&](qreal top, qreal height) {
        const auto first = static_cast<std::int64_t>(std::floor(origin.y() + top));
        return TPlace{static_cast<int>(origin.x()), first, static_cast<int>(width),
                      static_cast<std::int64_t>(std::ceil(origin.y() + top + height)) - first};
    };
    if (FProse.LineCount() == 0)
        return place(0, 0);
    const int n = FProse.LineAt(position);
    FProse.WrapTo(font(), width, n);
    qreal top = FProse.Top(n);
    qreal height = FProse.Height(n);
    const std::span<const TProseText::TRowAt> rows = FProse.RowsOf(n);
    if (rows.empty()) {
        const auto layout = WrappedLine(FProse.Line(n).toString(), font(), width);
        const QTextLine row = layout->lineForTextPosition(static_cast<int>(position - FProse.Start(n)));
        if (row.isValid()) {
            top += row.y();
            height = row.height();
        }
    } else {
        auto row = std::partition_point(rows.begin(), rows.end(), [&](const auto& r) { return r.Start <= position; });
        if (row != rows.begin())
            --row;
        const qreal next = row + 1 != rows.end() ? (row + 1)->Top : FProse.Top(n) + FProse.Height(n);
        top = row->Top;
        height = next - row->Top;
    }
    return place(top, height);
}

// An editor shows the matches as extra selections, as long as its text is still the loaded text.
void TMemo::HighlightInEditor()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (FHighlight && !FEditor->document()->isModified()) {
        const QString& text = FProse.Text();
        for (qsizetype at = FHighlight->IndexIn(text); at >= 0; at = FHighlight->IndexIn(text, at + 1)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(FEditor->document());
            mark.cursor.setPosition(static_cast<int>(at));
            mark.cursor.setPosition(static_cast<int>(at + FHighlight->Length()), QTextCursor::KeepAnchor);
            mark.format.setBackground(at == FCurrent ? kCurrentMatchColor : kMatchColor);
            marks.append(mark);
        }
    }
    FEditor->setExtraSelections(marks);
}

// The position in the text nearest to a point of the box, on the display line at its height.
qsizetype TMemo::PositionAt(QPointF point) const
{
    if (FProse.LineCount() == 0)
        return 0;
    const QPointF at = point - TextOrigin();
    const qreal width = WrapWidth();
    const int n = FProse.WrapThrough(font(), width, at.y(), at.y());
    const std::span<const TProseText::TRowAt> rows = FProse.RowsOf(n);
    if (rows.empty()) {
        const auto layout = WrappedLine(FProse.Line(n).toString(), font(), width);
        for (int k = 0; k < layout->lineCount(); ++k) {
            const QTextLine row = layout->lineAt(k);
            if (at.y() - FProse.Top(n) < row.y() + row.height() || k + 1 == layout->lineCount())
                return FProse.Start(n) + row.xToCursor(at.x());
        }
        return FProse.Start(n);
    }
    auto row = std::partition_point(rows.begin(), rows.end(), [&](const auto& r) { return r.Top <= at.y(); });
    if (row != rows.begin())
        --row;
    const QStringView line = FProse.Line(n);
    const qsizetype start = FProse.Start(n);
    const qsizetype end = row + 1 != rows.end() ? (row + 1)->Start - start : line.size();
    const auto layout = RowLayout(line, FProse.CutsOf(n), row->Start - start, end, font());
    return row->Start + layout->lineAt(0).xToCursor(at.x());
}

void TMemo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (FEditor)
        FEditor->setGeometry(contentsRect());
}

// The press that makes the editor acts in it as any press in an editor: it places the cursor,
// and the drag and the release that follow (which Qt keeps sending to the box) select.
void TMemo::mousePressEvent(QMouseEvent* event)
{
    if (Editable()) {
        BecomeEditor();
        ForwardToEditor(event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    FCursor = PositionAt(event->position());
    if (!(event->modifiers() & Qt::ShiftModifier))
        FAnchor = FCursor;
    update();
}

void TMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (FEditor) {
        ForwardToEditor(event);
    } else if (event->buttons() & Qt::LeftButton) {
        FCursor = PositionAt(event->position());
        update();
    }
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (FEditor)
        ForwardToEditor(event);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (FEditor)
        ForwardToEditor(event);
    else
        mousePressEvent(event);
}

// An event the editor leaves comes back up to the box, its parent, and goes no further.
void TMemo::ForwardToEditor(QMouseEvent* event)
{
    if (FForwarding) {
        event->ignore();
        return;
    }
    const QScopedValueRollback forwarding(FForwarding, true);
    QWidget* viewport = FEditor->viewport();
    QMouseEvent forwarded(event->type(), viewport->mapFrom(this, event->position()), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(viewport, &forwarded);
}

// The right-click that makes the editor opens the editor's own menu; a read-only box offers
// Copy and Select All.
void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (FForwarding) {
        event->ignore();
        return;
    }
    if (Editable()) {
        BecomeEditor();
        const QScopedValueRollback forwarding(FForwarding, true);
        QContextMenuEvent forwarded(event->reason(), FEditor->viewport()->mapFrom(this, event->pos()),
                                    event->globalPos(), event->modifiers());
        QCoreApplication::sendEvent(FEditor->viewport(), &forwarded);
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &TMemo::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(FAnchor != FCursor);
    menu.addAction(tr("Select All"), this, &TMemo::SelectAll)->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        CopySelection();
    else if (event->matches(QKeySequence::SelectAll))
        SelectAll();
    else
        QWidget::keyPressEvent(event);
}

void TMemo::CopySelection() const
{
    if (FAnchor != FCursor)
        QGuiApplication::clipboard()->setText(SelectedText());
}

void TMemo::SelectAll()
{
    FAnchor = 0;
    FCursor = FProse.Text().size();
    update();
}

void TMemo::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (Editable())
        BecomeEditor();
}

void TMemo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FProse.FontChanged();
}

// The editor shows the same text in the same place: no frame of its own (the box draws it),
// the same margin, wrapping and colours, no scroll bars; Tab moves the focus on instead of
// typing a tab. The box hands it the focus for good.
void TMemo::BecomeEditor()
{
    if (FEditor)
        return;
    FEditor = new QPlainTextEdit(this);
    FEditor->setFrameStyle(QFrame::NoFrame);
    FEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEditor->setTabChangesFocus(true);
    FEditor->document()->setDocumentMargin(kTextMargin);
    FEditor->setWordWrapMode(ProseWrapOption().wrapMode());
    QPalette colors = FEditor->palette();
    colors.setColor(QPalette::Base, QColor::fromRgb(PixelOf(FColor)));
    colors.setColor(QPalette::Text, kProseColor);
    FEditor->setPalette(colors);
    FEditor->setPlainText(FProse.Text());
    // What is typed in hides the marks, which no longer say where the loaded text's matches are.
    connect(FEditor->document(), &QTextDocument::modificationChanged, this, [this] { HighlightInEditor(); });
    HighlightInEditor();
    FEditor->setGeometry(contentsRect());
    FEditor->show();
    setFocusProxy(FEditor);
    FEditor->setFocus(Qt::MouseFocusReason);
}
