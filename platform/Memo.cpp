#include "platform/Memo.h"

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

} // namespace

TMemo::TMemo(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
}

TMemo::~TMemo() = default;

void TMemo::LoadFromFile(const std::string& fileName, TTextEncoding encoding)
{
    SetProse(ReadProseFile(fileName, encoding));
}

void TMemo::SetProse(const TProse& prose)
{
    FProse.SetText(prose.Text);
    FLinesCut = prose.Cut;
    if (FUse) {
        FUse->Anchor = FUse->Cursor = 0;
        FUse->Current = -1;
    }
    // Setting a tooltip tells the box of it: only a change is set.
    const QString tip = Editable() ? QString() : tr("This text is too large to edit here; it can be selected and copied.");
    if (tip != toolTip())
        setToolTip(tip);
    if (QPlainTextEdit* editor = Editor()) {
        if (Editable()) {
            editor->setPlainText(FProse.Text());
            HighlightInEditor();
        } else {
            setFocusProxy(nullptr);
            delete editor;
            FUse->Editor = nullptr;
        }
    }
    update();
}

QString TMemo::Text() const
{
    return Editor() ? Editor()->toPlainText() : FProse.Text();
}

bool TMemo::Editable() const
{
    return FProse.Text().size() <= kMostEditableText && FProse.LongestLine() <= kLongestEditableLine;
}

TMemo::TUse& TMemo::Use()
{
    if (!FUse)
        FUse = std::make_unique<TUse>();
    return *FUse;
}

std::pair<qsizetype, qsizetype> TMemo::Selection() const
{
    if (!FUse)
        return {0, 0};
    return std::minmax(FUse->Anchor, FUse->Cursor);
}

QString TMemo::SelectedText() const
{
    const auto [from, to] = Selection();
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
    if (Editor())
        Editor()->setGeometry(contentsRect());
    update();
}

void TMemo::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    if (QPlainTextEdit* editor = Editor()) {
        QPalette colors = editor->palette();
        colors.setColor(QPalette::Base, QColor::fromRgb(PixelOf(color)));
        editor->setPalette(colors);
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
    if (Editor())
        return;
    painter.setPen(kProseColor);
    painter.setClipRect(contentsRect());
    const QPointF origin = TextOrigin();
    const qreal width = WrapWidth();
    const qreal top = event->rect().top() - origin.y();
    const qreal bottom = event->rect().bottom() - origin.y();
    const auto [selectionStart, selectionEnd] = Selection();
    const TTextMatch* highlight = Highlight();
    const qsizetype current = CurrentHighlight();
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
        if (highlight && length > 0) {
            const qsizetype matchLength = highlight->Length();
            const qsizetype last = start + length - 1;
            const QString& text = FProse.Text();
            for (qsizetype at = highlight->IndexIn(text, std::max<qsizetype>(0, start - matchLength + 1), last);
                 at >= 0; at = highlight->IndexIn(text, at + 1, last))
                mark(at, at + matchLength, at == current ? kCurrentMatchColor : kMatchColor, kProseColor);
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
    if (match.get() == Highlight() && current == CurrentHighlight())
        return;
    TUse& use = Use();
    use.Highlight = std::move(match);
    use.Current = use.Highlight ? current : -1;
    if (use.Editor)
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
    const TUse& use = *FUse;
    QList<QTextEdit::ExtraSelection> marks;
    if (use.Highlight && !use.Editor->document()->isModified()) {
        const QString& text = FProse.Text();
        for (qsizetype at = use.Highlight->IndexIn(text); at >= 0; at = use.Highlight->IndexIn(text, at + 1)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(use.Editor->document());
            mark.cursor.setPosition(static_cast<int>(at));
            mark.cursor.setPosition(static_cast<int>(at + use.Highlight->Length()), QTextCursor::KeepAnchor);
            mark.format.setBackground(at == use.Current ? kCurrentMatchColor : kMatchColor);
            marks.append(mark);
        }
    }
    use.Editor->setExtraSelections(marks);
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
    if (Editor())
        Editor()->setGeometry(contentsRect());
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
    TUse& use = Use();
    use.Cursor = PositionAt(event->position());
    if (!(event->modifiers() & Qt::ShiftModifier))
        use.Anchor = use.Cursor;
    update();
}

void TMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (Editor()) {
        ForwardToEditor(event);
    } else if (event->buttons() & Qt::LeftButton) {
        Use().Cursor = PositionAt(event->position());
        update();
    }
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (Editor())
        ForwardToEditor(event);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (Editor())
        ForwardToEditor(event);
    else
        mousePressEvent(event);
}

// An event the editor leaves comes back up to the box, its parent, and goes no further.
void TMemo::ForwardToEditor(QMouseEvent* event)
{
    TUse& use = *FUse;
    if (use.Forwarding) {
        event->ignore();
        return;
    }
    const QScopedValueRollback forwarding(use.Forwarding, true);
    QWidget* viewport = use.Editor->viewport();
    QMouseEvent forwarded(event->type(), viewport->mapFrom(this, event->position()), event->scenePosition(),
                          event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(viewport, &forwarded);
}

// The right-click that makes the editor opens the editor's own menu; a read-only box offers
// Copy and Select All.
void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (FUse && FUse->Forwarding) {
        event->ignore();
        return;
    }
    if (Editable()) {
        BecomeEditor();
        const QScopedValueRollback forwarding(FUse->Forwarding, true);
        QWidget* viewport = FUse->Editor->viewport();
        QContextMenuEvent forwarded(event->reason(), viewport->mapFrom(this, event->pos()), event->globalPos(),
                                    event->modifiers());
        QCoreApplication::sendEvent(viewport, &forwarded);
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, &TMemo::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    const auto [from, to] = Selection();
    copy->setEnabled(from != to);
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
    if (const auto [from, to] = Selection(); from != to)
        QGuiApplication::clipboard()->setText(SelectedText());
}

void TMemo::SelectAll()
{
    TUse& use = Use();
    use.Anchor = 0;
    use.Cursor = FProse.Text().size();
    update();
}

void TMemo::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (Editable())
        BecomeEditor();
}

// The box shows the I-beam from the mouse's first coming over it, not from its making: Qt keeps a
// cursor's data with every widget that has one, which most boxes of a long document never need.
void TMemo::enterEvent(QEnterEvent* event)
{
    if (!testAttribute(Qt::WA_SetCursor))
        setCursor(Qt::IBeamCursor);
    QWidget::enterEvent(event);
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
    if (Editor())
        return;
    auto* editor = new QPlainTextEdit(this);
    Use().Editor = editor;
    editor->setFrameStyle(QFrame::NoFrame);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setTabChangesFocus(true);
    editor->document()->setDocumentMargin(kTextMargin);
    editor->setWordWrapMode(ProseWrapOption().wrapMode());
    QPalette colors = editor->palette();
    colors.setColor(QPalette::Base, QColor::fromRgb(PixelOf(FColor)));
    colors.setColor(QPalette::Text, kProseColor);
    editor->setPalette(colors);
    editor->setPlainText(FProse.Text());
    // What is typed in hides the marks, which no longer say where the loaded text's matches are.
    connect(editor->document(), &QTextDocument::modificationChanged, this, [this] { HighlightInEditor(); });
    HighlightInEditor();
    editor->setGeometry(contentsRect());
    editor->show();
    setFocusProxy(editor);
    editor->setFocus(Qt::MouseFocusReason);
}
