#pragma once
// TScrollBox: a scrolling area with a single-line border whose controls are placed at fixed
// positions on its client. The client grows and shrinks to the extent of its shown controls (their
// right and bottom edges), so the scroll bars appear as soon as the controls reach beyond the
// visible area.

#include "platform/Graphics.h"

#include <QScrollArea>

class TScrollBoxClient;

class TScrollBox : public QScrollArea {
    Q_OBJECT

public:
    explicit TScrollBox(QWidget* parent = nullptr);

    // The parent of every control shown in the box.
    QWidget* Client() const;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    // A smooth scroll bar moves a tenth of the visible page per step.
    void SetSmooth(Qt::Orientation orientation, bool smooth);
    // A tracking scroll bar moves the content while its thumb is dragged.
    void SetTracking(Qt::Orientation orientation, bool tracking);

    // Sizes the client to its controls now rather than when the event loop next runs.
    void UpdateExtent();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateSteps();

    TScrollBoxClient* FClient;
    TColor FColor = clWhite;
    bool FSmoothHorizontal = false;
    bool FSmoothVertical = false;
};
