#include "platform/ScrollBox.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Parked controls are spread over hidden widgets of this many each: Qt finds a child in its
// parent's list by a linear search, so one parent for all of them would make every move in or
// out cost the length of the document.
constexpr int kParkedPerBucket = 256;

// A widget coordinate for a place of the 64-bit content: one far outside the client is held
// within two of Qt's largest widgets of it, so that Qt's own sums (a top plus a height) stay
// within an int.
int ClampToInt(std::int64_t value)
{
    constexpr std::int64_t kFar = 2 * TScrollBox::kLargestWidget;
    return static_cast<int>(std::clamp<std::int64_t>(value, -kFar, kFar));
}

// The client paints the box's backdrop, when it has one, under its controls.
class TClientWidget : public QWidget {
public:
    TClientWidget(QWidget* parent, std::function<void(QWidget*, const QRect&)> paint)
        : QWidget(parent), FPaint(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override { FPaint(this, event->rect()); }

private:
    std::function<void(QWidget*, const QRect&)> FPaint;
};

// The hidden widget the parked controls sit on. Qt tells a modal dialog's coming and going to
// every widget of the window below it, one by one; the parked controls, out of view and taking
// no input, are left out, so that a dialog over a long document comes and goes at once.
class TParkingWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
            return true;
        return QWidget::event(event);
    }
};

} // namespace

TScrollBox::TScrollBox(QWidget* parent)
    : QAbstractScrollArea(parent),
      FClient(new TClientWidget(viewport(),
                                [this](QWidget* client, const QRect& rect) {
                                    if (!FBackdrop)
                                        return;
                                    QPainter painter(client);
                                    FBackdrop(painter, FOrigin, FOrigin + rect.top(), FOrigin + rect.bottom());
                                })),
      FParking(new TParkingWidget(viewport()))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // The viewport and the client on it show the box's colour; parked controls sit on a hidden
    // sibling of the client, so that they keep the font and the colours they have in view.
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    FClient->setAutoFillBackground(true);
    FClient->setGeometry(0, 0, 0, 0);
    FParking->setVisible(false);
    SetColor(FColor);
}

QWidget* TScrollBox::Client() const
{
    return FClient;
}

void TScrollBox::SetColor(TColor color)
{
    FColor = color;
    // The scroll bars keep their own colours.
    QPalette colors = viewport()->palette();
    colors.setColor(QPalette::Window, QColor::fromRgb(PixelOf(color)));
    viewport()->setPalette(colors);
}

void TScrollBox::SetSmooth(Qt::Orientation orientation, bool smooth)
{
    (orientation == Qt::Horizontal ? FSmoothHorizontal : FSmoothVertical) = smooth;
    UpdateSteps();
}

void TScrollBox::SetTracking(Qt::Orientation orientation, bool tracking)
{
    (orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar())->setTracking(tracking);
}

QWidget* TScrollBox::NextParent()
{
    const std::int64_t top = FStack.empty() ? 0 : FStack.back().Place.Bottom();
    const std::int64_t page = std::max(1, viewport()->height());
    return top <= std::max(FPosition + 2 * page, FExtraBottom) ? FClient : ParkingFor(ControlCount());
}

void TScrollBox::Add(QWidget* control, const TPlace& place)
{
    FStack.push_back({control, place});
    FContentWidth = std::max(FContentWidth, place.Right());
    FContentHeight = std::max(FContentHeight, place.Bottom() + FBottomMargin);
    const int index = ControlCount() - 1;
    const TRange near = Near();
    if (index >= near.First && index < near.Last) {
        UpdateShown();
    } else {
        if (control->parentWidget() != ParkingFor(index))
            control->setParent(ParkingFor(index));
        if (WidgetHolds(place))
            ApplyGeometry(index);
    }
    PostExtentUpdate();
    if (ControlCount() == 1 && !FEmptyText.isEmpty())
        viewport()->update();
}

void TScrollBox::SetPlace(int index, const TPlace& place, bool moveParked)
{
    FStack[static_cast<std::size_t>(index)].Place = place;
    if (Shown(index) || (moveParked && WidgetHolds(place)))
        ApplyGeometry(index);
}

void TScrollBox::MoveParked(int first, int last)
{
    for (int index = std::max(first, 0); index < std::min(last, ControlCount()); ++index)
        if (!Shown(index) && WidgetHolds(PlaceOf(index)))
            ApplyGeometry(index);
}

void TScrollBox::PlacesChanged()
{
    FContentWidth = 0;
    FContentHeight = 0;
    for (const TStacked& stacked : FStack) {
        FContentWidth = std::max(FContentWidth, stacked.Place.Right());
        FContentHeight = std::max(FContentHeight, stacked.Place.Bottom() + FBottomMargin);
    }
    UpdateExtent();
}

void TScrollBox::SetBackdrop(TBackdrop backdrop)
{
    FBackdrop = std::move(backdrop);
    FClient->update();
}

void TScrollBox::UpdateRows(std::int64_t top, std::int64_t bottom)
{
    const std::int64_t from = std::max(top, FOrigin) - FOrigin;
    const std::int64_t to = std::min(bottom, FOrigin + ClientHeight()) - FOrigin;
    if (from < to)
        FClient->update(0, static_cast<int>(from), FContentWidth, static_cast<int>(to - from));
}

void TScrollBox::SetBottomMargin(int rows)
{
    FBottomMargin = rows;
    PlacesChanged();
}

void TScrollBox::Clear()
{
    FStack.clear();
    FShown = {0, 0};
    FContentWidth = 0;
    FContentHeight = 0;
    FPosition = 0;
    FOrigin = 0;
    FExtraTop = 0;
    FExtraBottom = -1;
    UpdateExtent();
    if (!FEmptyText.isEmpty())
        viewport()->update();
}

void TScrollBox::ScrollTo(std::int64_t top)
{
    if (FExtentPosted)
        UpdateExtent();
    FPosition = std::clamp<std::int64_t>(top, 0, VerticalRange());
    FExtraTop = 0;
    FExtraBottom = -1;
    verticalScrollBar()->setValue(static_cast<int>(FPosition / FScale));
    UpdateClient();
}

void TScrollBox::ShowRows(std::int64_t top, std::int64_t bottom)
{
    FExtraTop = top;
    FExtraBottom = bottom;
    UpdateShown();
}

void TScrollBox::PostExtentUpdate()
{
    if (FExtentPosted)
        return;
    FExtentPosted = true;
    QMetaObject::invokeMethod(this, [this] { UpdateExtent(); }, Qt::QueuedConnection);
}

// As Qt's own scroll area does it: with no scroll bars needed the page is the whole area inside
// the frame, else the viewport as the bars leave it.
void TScrollBox::UpdateExtent()
{
    FExtentPosted = false;
    // Showing or hiding a bar resizes the viewport, which comes back here before the bars are
    // set: the outer call then sets them again for the viewport as it is now.
    if (FInExtentUpdate) {
        FExtentAgain = true;
        return;
    }
    FInExtentUpdate = true;
    for (int round = 0; round < 3; ++round) {
        FExtentAgain = false;
        SetBars();
        if (!FExtentAgain)
            break;
    }
    FInExtentUpdate = false;
    UpdateClient();
}

void TScrollBox::SetBars()
{
    const QSize most = maximumViewportSize();
    QSize page = viewport()->size();
    if (FContentWidth <= most.width() && FContentHeight <= most.height())
        page = most;
    QScrollBar* across = horizontalScrollBar();
    across->setRange(0, std::max(0, FContentWidth - page.width()));
    across->setPageStep(page.width());

    const std::int64_t range = std::max<std::int64_t>(0, FContentHeight - page.height());
    FScale = std::max<std::int64_t>(1, (range + INT_MAX - 1) / INT_MAX);
    FPosition = std::min(FPosition, range);
    QScrollBar* down = verticalScrollBar();
    down->setRange(0, static_cast<int>((range + FScale - 1) / FScale));
    down->setPageStep(static_cast<int>(std::max<std::int64_t>(1, page.height() / FScale)));
    UpdateSteps();
    down->setValue(static_cast<int>(FPosition / FScale));
}

std::int64_t TScrollBox::VerticalRange() const
{
    return std::max<std::int64_t>(0, FContentHeight - viewport()->height());
}

std::int64_t TScrollBox::ClientHeight() const
{
    return std::min(FContentHeight, kLargestWidget);
}

void TScrollBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateExtent();
}

void TScrollBox::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // A move of the bar itself, rather than the bar following ScrollTo, sets the position.
    const std::int64_t value = verticalScrollBar()->value();
    if (value != FPosition / FScale)
        FPosition = std::min(value * FScale, VerticalRange());
    FExtraTop = 0;
    FExtraBottom = -1;
    UpdateClient();
}

// Keeps the rows near the view inside the client, moving the client along a content too tall
// for it, and shows the controls near the view.
void TScrollBox::UpdateClient()
{
    if (FContentHeight <= kLargestWidget) {
        FOrigin = 0;
    } else {
        const std::int64_t page = viewport()->height();
        const std::int64_t top = std::max<std::int64_t>(0, FPosition - page);
        const std::int64_t bottom = std::min(FContentHeight, FPosition + 2 * page);
        if (top < FOrigin || bottom > FOrigin + kLargestWidget) {
            FOrigin = std::clamp<std::int64_t>(FPosition - kLargestWidget / 2, 0, FContentHeight - kLargestWidget);
            for (int index = FShown.First; index < FShown.Last; ++index)
                ApplyGeometry(index);
            // What the backdrop painted stands at other client rows now.
            FClient->update();
        }
    }
    FClient->setGeometry(-horizontalScrollBar()->value(), ClampToInt(FOrigin - FPosition), FContentWidth,
                         static_cast<int>(ClientHeight()));
    UpdateShown();
}

// The controls meeting the page in view and a page above and below it (and the extra rows):
// with tops and bottoms in order, a run of the stack found by two binary searches.
TScrollBox::TRange TScrollBox::Near() const
{
    const std::int64_t page = std::max(1, viewport()->height());
    std::int64_t top = FPosition - page;
    std::int64_t bottom = FPosition + 2 * page;
    if (FExtraTop <= FExtraBottom) {
        top = std::min(top, FExtraTop);
        bottom = std::max(bottom, FExtraBottom);
    }
    const auto first = std::partition_point(FStack.begin(), FStack.end(),
                                            [top](const TStacked& s) { return s.Place.Bottom() < top; });
    const auto last = std::partition_point(first, FStack.end(),
                                           [bottom](const TStacked& s) { return s.Place.Top <= bottom; });
    return {static_cast<int>(first - FStack.begin()), static_cast<int>(last - FStack.begin())};
}

void TScrollBox::UpdateShown()
{
    const TRange next = Near();
    for (int index = FShown.First; index < FShown.Last; ++index)
        if (index < next.First || index >= next.Last)
            Park(index);
    for (int index = next.First; index < next.Last; ++index)
        if (index < FShown.First || index >= FShown.Last)
            Show(index);
    FShown = next;
}

void TScrollBox::Show(int index)
{
    QWidget* control = FStack[static_cast<std::size_t>(index)].Control;
    if (control->parentWidget() != FClient)
        control->setParent(FClient);
    ApplyGeometry(index);
    control->show();
}

// A control that holds the focus hands it to the box, which keeps the document's keys working.
void TScrollBox::Park(int index)
{
    QWidget* control = FStack[static_cast<std::size_t>(index)].Control;
    QWidget* focus = window()->focusWidget();
    const bool hadFocus = focus && control->isAncestorOf(focus);
    control->setParent(ParkingFor(index));
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void TScrollBox::SetBeforePlacing(std::function<void(QWidget* control)> bring)
{
    FBeforePlacing = std::move(bring);
}

void TScrollBox::ApplyGeometry(int index)
{
    const TStacked& stacked = FStack[static_cast<std::size_t>(index)];
    if (FBeforePlacing)
        FBeforePlacing(stacked.Control);
    const TPlace& place = stacked.Place;
    const std::int64_t top = place.Top - FOrigin;
    if (place.Height <= kLargestWidget) {
        stacked.Control->setGeometry(place.Left, ClampToInt(top), place.Width, static_cast<int>(place.Height));
        return;
    }
    // A control taller than a widget is the part of it that the client holds.
    const std::int64_t from = std::max<std::int64_t>(0, top);
    const std::int64_t to = std::min(top + place.Height, ClientHeight());
    stacked.Control->setGeometry(place.Left, ClampToInt(from), place.Width,
                                 static_cast<int>(std::max<std::int64_t>(0, to - from)));
    if (auto* tall = dynamic_cast<TTallControl*>(stacked.Control))
        tall->ShowFrom(from - top);
}

QWidget* TScrollBox::ParkingFor(int index)
{
    const auto bucket = static_cast<std::size_t>(index / kParkedPerBucket);
    if (FParkingBuckets.size() <= bucket)
        FParkingBuckets.resize(bucket + 1, nullptr);
    if (!FParkingBuckets[bucket])
        FParkingBuckets[bucket] = new QWidget(FParking);
    return FParkingBuckets[bucket];
}

// Qt's scroll area steps with the arrows and pages with Page Up and Page Down; a reader of a
// document also pages with Space and Shift+Space and goes to its ends with Home and End (with or
// without Ctrl). Escape that a control inside left unused (a prose box being edited, a board)
// takes the focus back, and with it these keys; Tab goes on through the controls.
const std::vector<TScrollKey>& TScrollBox::Keys()
{
    using S = QAbstractSlider;
    static const std::vector<TScrollKey> keys = {
        {Qt::Key_PageDown, TScrollKey::Exact, Qt::Vertical, S::SliderPageStepAdd, QStringLiteral("a page down")},
        {Qt::Key_PageUp, TScrollKey::Exact, Qt::Vertical, S::SliderPageStepSub, QStringLiteral("a page up")},
        {Qt::Key_Space, TScrollKey::AlsoWithCtrl, Qt::Vertical, S::SliderPageStepAdd, QStringLiteral("a page down")},
        {Qt::SHIFT | Qt::Key_Space, TScrollKey::AlsoWithCtrl, Qt::Vertical, S::SliderPageStepSub, QStringLiteral("a page up")},
        {Qt::Key_Home, TScrollKey::AlsoWithCtrl, Qt::Vertical, S::SliderToMinimum, QStringLiteral("to the document's start")},
        {Qt::Key_End, TScrollKey::AlsoWithCtrl, Qt::Vertical, S::SliderToMaximum, QStringLiteral("to the document's end")},
        {Qt::Key_Down, TScrollKey::Any, Qt::Vertical, S::SliderSingleStepAdd, QStringLiteral("a step down")},
        {Qt::Key_Up, TScrollKey::Any, Qt::Vertical, S::SliderSingleStepSub, QStringLiteral("a step up")},
        {Qt::Key_Right, TScrollKey::Any, Qt::Horizontal, S::SliderSingleStepAdd, QStringLiteral("a step right")},
        {Qt::Key_Left, TScrollKey::Any, Qt::Horizontal, S::SliderSingleStepSub, QStringLiteral("a step left")},
        {Qt::Key_Tab, TScrollKey::Exact, Qt::Vertical, S::SliderNoAction,
         QStringLiteral("the focus to the next prose box or board, brought into view")},
        {Qt::SHIFT | Qt::Key_Tab, TScrollKey::Exact, Qt::Vertical, S::SliderNoAction,
         QStringLiteral("the focus to the previous prose box or board")},
        {Qt::Key_Escape, TScrollKey::Exact, Qt::Vertical, S::SliderNoAction,
         QStringLiteral("leaves a prose box being edited or a board, and gives these keys back to the document")},
    };
    return keys;
}

void TScrollBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !hasFocus()) {
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    for (const TScrollKey& key : Keys()) {
        const Qt::KeyboardModifiers held =
            key.Modifiers == TScrollKey::AlsoWithCtrl ? modifiers & ~Qt::ControlModifier : modifiers;
        if (key.Move == QAbstractSlider::SliderNoAction || event->key() != key.Key.key()
            || (key.Modifiers != TScrollKey::Any && held != key.Key.keyboardModifiers()))
            continue;
        (key.Bar == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar())->triggerAction(key.Move);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TScrollBox::UpdateSteps()
{
    // Qt's own step for a scroll area.
    constexpr int kCoarseStep = 20;
    const QSize page = viewport()->size();
    horizontalScrollBar()->setSingleStep(FSmoothHorizontal ? qMax(1, page.width() / 10) : kCoarseStep);
    const std::int64_t down = FSmoothVertical ? qMax(1, page.height() / 10) : kCoarseStep;
    verticalScrollBar()->setSingleStep(static_cast<int>(std::max<std::int64_t>(1, down / FScale)));
}

void TScrollBox::SetEmptyText(const QString& text, QPoint at)
{
    FEmptyText = text;
    FEmptyTextAt = at;
    viewport()->update();
}

void TScrollBox::paintEvent(QPaintEvent* event)
{
    QAbstractScrollArea::paintEvent(event);
    if (FEmptyText.isEmpty() || !FStack.empty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QFontMetrics metrics(font());
    painter.drawText(FEmptyTextAt + QPoint(0, metrics.ascent()), FEmptyText);
}

bool TScrollBox::TakesTab(int index) const
{
    const TStacked& stacked = FStack[static_cast<std::size_t>(index)];
    return (stacked.Control->focusPolicy() & Qt::TabFocus) && stacked.Control->isEnabled() && stacked.Place.Width > 0
           && stacked.Place.Height > 0;
}

// The control that holds the focus or holds the widget that does; -1 for none. Only the controls
// shown can hold it.
int TScrollBox::ControlWithFocus() const
{
    const QWidget* focus = window()->focusWidget();
    if (!focus || !FClient->isAncestorOf(focus))
        return -1;
    for (int index = FShown.First; index < FShown.Last; ++index) {
        const QWidget* control = FStack[static_cast<std::size_t>(index)].Control;
        if (control == focus || control->isAncestorOf(focus))
            return index;
    }
    return -1;
}

// Scrolls the least that brings the whole control into view, or its top when it is taller than
// the view.
void TScrollBox::ScrollToControl(int index)
{
    const TPlace& place = PlaceOf(index);
    const std::int64_t page = viewport()->height();
    if (place.Top < FPosition || place.Height > page)
        ScrollTo(place.Top);
    else if (place.Bottom() > FPosition + page)
        ScrollTo(place.Bottom() - page);
    QScrollBar* across = horizontalScrollBar();
    if (place.Left < across->value() || place.Right() > across->value() + viewport()->width())
        across->setValue(place.Left);
}

bool TScrollBox::focusNextPrevChild(bool next)
{
    const int count = ControlCount();
    int index = ControlWithFocus();
    if (index < 0) {
        const QWidget* focus = window()->focusWidget();
        if (focus != this && focus != viewport())
            return QAbstractScrollArea::focusNextPrevChild(next);
        // From the box itself: the first control reaching into the view, or the last one
        // starting in it.
        const std::int64_t bottom = FPosition + viewport()->height();
        const auto begin = FStack.begin();
        index = next ? static_cast<int>(std::partition_point(begin, FStack.end(),
                                                             [this](const TStacked& s) { return s.Place.Bottom() <= FPosition; }) -
                                        begin) - 1
                     : static_cast<int>(std::partition_point(begin, FStack.end(),
                                                             [bottom](const TStacked& s) { return s.Place.Top < bottom; }) -
                                        begin);
    }
    const int step = next ? 1 : -1;
    for (index += step; index >= 0 && index < count; index += step) {
        if (!TakesTab(index))
            continue;
        ScrollToControl(index);
        FStack[static_cast<std::size_t>(index)].Control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
