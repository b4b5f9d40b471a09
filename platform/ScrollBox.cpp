#include "platform/ScrollBox.h"

#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <set>
#include <unordered_map>

// The client keeps the right and bottom edges of every shown control in ordered sets, so a
// control that moves, resizes, hides or goes away changes the extent in logarithmic time, and
// the client is resized once per turn of the event loop, not once per change.
class TScrollBoxClient : public QWidget {
public:
    explicit TScrollBoxClient(QWidget* parent) : QWidget(parent) {}

    void UpdateExtent()
    {
        FUpdatePosted = false;
        const int width = FRights.empty() ? 0 : *FRights.rbegin();
        const int height = FBottoms.empty() ? 0 : *FBottoms.rbegin();
        resize(width, height);   // Qt keeps a widget within its largest size
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (event->type() == QEvent::ChildRemoved)
                Forget(child);
            else if (child->isWidgetType())
                child->installEventFilter(this);
        }
        return QWidget::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
            Place(static_cast<QWidget*>(watched));
            break;
        case QEvent::HideToParent:
            Forget(watched);
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Edges {
        int right;
        int bottom;
    };

    void Place(QWidget* control)
    {
        if (control->isHidden()) {
            Forget(control);
            return;
        }
        const QRect area = control->geometry();
        const Edges edges{area.x() + area.width(), area.y() + area.height()};
        auto [place, added] = FPlaced.try_emplace(control, edges);
        if (!added) {
            if (place->second.right == edges.right && place->second.bottom == edges.bottom)
                return;
            Erase(place->second);
            place->second = edges;
        }
        FRights.insert(edges.right);
        FBottoms.insert(edges.bottom);
        PostUpdate();
    }

    void Forget(QObject* control)
    {
        const auto place = FPlaced.find(control);
        if (place == FPlaced.end())
            return;
        Erase(place->second);
        FPlaced.erase(place);
        PostUpdate();
    }

    void Erase(const Edges& edges)
    {
        FRights.erase(FRights.find(edges.right));
        FBottoms.erase(FBottoms.find(edges.bottom));
    }

    void PostUpdate()
    {
        if (FUpdatePosted)
            return;
        FUpdatePosted = true;
        QMetaObject::invokeMethod(this, [this] { UpdateExtent(); }, Qt::QueuedConnection);
    }

    std::unordered_map<QObject*, Edges> FPlaced;
    std::multiset<int> FRights;
    std::multiset<int> FBottoms;
    bool FUpdatePosted = false;
};

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent), FClient(new TScrollBoxClient(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setWidget(FClient);
    FClient->resize(0, 0);
    SetColor(FColor);
}

QWidget* TScrollBox::Client() const
{
    return FClient;
}

void TScrollBox::SetColor(TColor color)
{
    FColor = color;
    // The viewport and the client on it show the box's colour; the scroll bars keep theirs.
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

void TScrollBox::UpdateExtent()
{
    FClient->UpdateExtent();
}

void TScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateSteps();
}

void TScrollBox::keyPressEvent(QKeyEvent* event)
{
    // Qt's scroll area steps with the arrows and pages with Page Up and Page Down; a reader of a
    // document also pages with Space and Shift+Space and goes to its ends with Home and End (with
    // or without Ctrl). Escape that a control inside left unused (a prose box being edited) takes
    // the focus back, and with it these keys.
    if (event->key() == Qt::Key_Escape && !hasFocus()) {
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    if (event->key() == Qt::Key_Space && modifiers == Qt::NoModifier)
        action = QAbstractSlider::SliderPageStepAdd;
    else if (event->key() == Qt::Key_Space && modifiers == Qt::ShiftModifier)
        action = QAbstractSlider::SliderPageStepSub;
    else if (event->key() == Qt::Key_Home && modifiers == Qt::NoModifier)
        action = QAbstractSlider::SliderToMinimum;
    else if (event->key() == Qt::Key_End && modifiers == Qt::NoModifier)
        action = QAbstractSlider::SliderToMaximum;
    if (action == QAbstractSlider::SliderNoAction) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    verticalScrollBar()->triggerAction(action);
    event->accept();
}

void TScrollBox::UpdateSteps()
{
    // Qt's own step for a scroll area.
    constexpr int kCoarseStep = 20;
    const QSize page = viewport()->size();
    horizontalScrollBar()->setSingleStep(FSmoothHorizontal ? qMax(1, page.width() / 10) : kCoarseStep);
    verticalScrollBar()->setSingleStep(FSmoothVertical ? qMax(1, page.height() / 10) : kCoarseStep);
}
