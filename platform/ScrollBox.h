#pragma once
// TScrollBox: a scrolling area with a single-line border whose controls are placed at fixed
// positions in its content. The content reaches as far as its controls do (their right and
// bottom edges), so the scroll bars appear as soon as the controls reach beyond the visible area.
//
// A document can hold hundreds of thousands of controls and be far taller than Qt's largest
// widget (16,777,215 pixels). The box therefore keeps every control's place itself, in 64-bit
// pixel positions, and only the controls in or near the visible area are children of the client,
// the widget that shows the content; the others are parked on hidden widgets outside the painted
// tree and are moved in and out as the view scrolls. Painting and scrolling so cost what is on
// screen, whatever the length of the document.
//
// The client is a window onto the content. While the content fits in a widget, the client is the
// whole content and a control's widget geometry is its place. A taller content is shown through a
// client as tall as a widget can be, which moves along the content as the view scrolls; the
// vertical scroll bar maps the 64-bit position onto its range.

#include "platform/Graphics.h"
#include "platform/Place.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QKeyCombination>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// A control taller than a widget can be: the box sizes it to the part of it that the client
// holds and tells it which of its pixel rows that part starts with.
class TTallControl {
public:
    virtual void ShowFrom(std::int64_t top) = 0;

protected:
    ~TTallControl() = default;
};

// One of the document's keys that the box takes while it has the focus, and what it does: a move
// of a scroll bar, or (with no move) a key the box takes another way.
struct TScrollKey {
    // The modifiers that may be held besides the key's own: none, also Ctrl, or any.
    enum TModifiers { Exact, AlsoWithCtrl, Any };
    QKeyCombination Key;
    TModifiers Modifiers;
    Qt::Orientation Bar;
    QAbstractSlider::SliderAction Move;
    QString What;
};

class TScrollBox : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The keys of the document, in the order a list of them shows: the one table that the box's
    // key handling is made from.
    static const std::vector<TScrollKey>& Keys();

    // The tallest control or client Qt makes.
    static constexpr std::int64_t kLargestWidget = QWIDGETSIZE_MAX;

    explicit TScrollBox(QWidget* parent = nullptr);

    // The widget that shows the content: the parent of every control in or near view.
    QWidget* Client() const;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // A smooth scroll bar moves a tenth of the visible page per step.
    void SetSmooth(Qt::Orientation orientation, bool smooth);
    // A tracking scroll bar moves the content while its thumb is dragged.
    void SetTracking(Qt::Orientation orientation, bool tracking);

    // The parent to make the next control with: the client when it will start near the view,
    // else the place it will be parked in. Add() moves it should this guess be wrong.
    QWidget* NextParent();
    // Adds `control` at `place` and shows it in the client when it is near the view. Controls are
    // added from the top down: neither the top nor the bottom of one lies above those of the
    // control before it. The box does not own the control; Clear() forgets it, and its owner
    // destroys it.
    void Add(QWidget* control, const TPlace& place);
    int ControlCount() const { return static_cast<int>(FStack.size()); }
    // Moves the control at `index` (keeping the order above); PlacesChanged() then brings the
    // extent and the controls in view up to date, once for any number of moves. A parked
    // control's widget is moved too, unless `moveParked` is false: it then stays where it is
    // until MoveParked() reaches it, so that a long stack can be moved a slice at a time.
    void SetPlace(int index, const TPlace& place, bool moveParked = true);
    void PlacesChanged();
    // Gives the parked controls from `first` to `last` (one past) the widgets SetPlace gives them.
    void MoveParked(int first, int last);
    // The place of the control at `index`, and the control.
    const TPlace& PlaceOf(int index) const { return FStack[static_cast<std::size_t>(index)].Place; }
    QWidget* ControlAt(int index) const { return FStack[static_cast<std::size_t>(index)].Control; }
    // Called with a control just before its widget is given its place (when it comes near the
    // view, or moves while near it): the owner of a control it leaves out of date while parked
    // brings it up to date here, so that only the controls near the view are ever brought.
    void SetBeforePlacing(std::function<void(QWidget* control)> bring);
    // Forgets every control, leaving each where it is, and scrolls back to the top.
    void Clear();

    // The content's size, and the content row at the top of the visible area.
    int ContentWidth() const { return FContentWidth; }
    std::int64_t ContentHeight() const { return FContentHeight; }
    std::int64_t Position() const { return FPosition; }
    // Scrolls so that content row `top` is at the top of the visible area, or as near as the
    // content allows.
    void ScrollTo(std::int64_t top);

    // Puts every control meeting the content rows top to bottom in the client as well, until
    // the view next scrolls: for a picture of more than the visible area.
    void ShowRows(std::int64_t top, std::int64_t bottom);

    // Brings the scroll bars up to the extent now rather than when the event loop next runs.
    void UpdateExtent();

    // What the box paints on its content between and under the controls: called while the client
    // paints, with a painter on the client and the content rows `top` to `bottom` (inclusive) it
    // paints; content row r stands at the painter's row r - `origin`. None by default.
    using TBackdrop = std::function<void(QPainter& painter, std::int64_t origin, std::int64_t top, std::int64_t bottom)>;
    void SetBackdrop(TBackdrop backdrop);
    // Has the backdrop painted again over the content rows `top` to `bottom` (one past), where the
    // client holds them.
    void UpdateRows(std::int64_t top, std::int64_t bottom);
    // Rows the content reaches below its lowest control, for a backdrop that paints there.
    void SetBottomMargin(int rows);

    // The line the empty box shows at `at` in its view, in the colour of placeholder text, while
    // it holds no control.
    void SetEmptyText(const QString& text, QPoint at);
    const QString& EmptyText() const { return FEmptyText; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    // Tab and Shift+Tab go through the controls that take the focus by Tab in the order of the
    // stack, bringing each into view, from the box itself to the first one in view (or the last
    // one); past either end the focus comes back to the box.
    bool focusNextPrevChild(bool next) override;

private:
    struct TStacked {
        QWidget* Control;
        TPlace Place;
    };
    struct TRange {
        int First;
        int Last;   // one past the last
    };

    void UpdateSteps();
    void PostExtentUpdate();
    void SetBars();
    std::int64_t VerticalRange() const;
    std::int64_t ClientHeight() const;
    TRange Near() const;
    void UpdateClient();
    void UpdateShown();
    void Show(int index);
    void Park(int index);
    void ApplyGeometry(int index);
    QWidget* ParkingFor(int index);
    bool Shown(int index) const { return index >= FShown.First && index < FShown.Last; }
    bool WidgetHolds(const TPlace& place) const { return FOrigin == 0 && place.Bottom() <= kLargestWidget; }
    bool TakesTab(int index) const;
    int ControlWithFocus() const;
    void ScrollToControl(int index);

    QWidget* FClient;
    QWidget* FParking;
    std::function<void(QWidget*)> FBeforePlacing;
    std::vector<QWidget*> FParkingBuckets;
    std::vector<TStacked> FStack;
    TRange FShown{0, 0};
    int FContentWidth = 0;
    std::int64_t FContentHeight = 0;
    std::int64_t FPosition = 0;
    // The content row at the client's top, and how many content rows one step of the vertical
    // scroll bar stands for.
    std::int64_t FOrigin = 0;
    std::int64_t FScale = 1;
    // Rows shown besides those near the view, until the next scroll (empty when top > bottom).
    std::int64_t FExtraTop = 0;
    std::int64_t FExtraBottom = -1;
    bool FExtentPosted = false;
    bool FInExtentUpdate = false;
    bool FExtentAgain = false;
    TColor FColor = clWhite;
    bool FSmoothHorizontal = false;
    bool FSmoothVertical = false;
    QString FEmptyText;
    QPoint FEmptyTextAt;
    TBackdrop FBackdrop;
    int FBottomMargin = 0;
};
