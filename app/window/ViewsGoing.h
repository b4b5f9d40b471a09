#pragma once
// The views of a closed document, deleted from the event loop a slice at a time, so that the
// Close of a long document frees the window at once: out of the scroll box and hidden from the
// start, they take nothing but memory until they go. Only views go here, never a board: nothing
// in them knows the document.

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <vector>

class QWidget;

class TViewsGoing final : public QObject {
public:
    // `shown` is the widget that holds the views in view; `window` owns this object.
    TViewsGoing(QWidget& shown, QWidget& window);

    // Takes `views` (none of them null) to delete; the ones in view leave it at once.
    void Add(const std::vector<QWidget*>& views);
    // Deletes every view still waiting, now: before a new document's views are made, and before
    // the window goes.
    void Finish();

private:
    void Slice();

    QWidget& FShown;
    QWidget* FHolder;   // hidden; holds the views taken out of view
    std::vector<QWidget*> FViews;
    std::size_t FNext = 0;
    QTimer FSlices;
};
