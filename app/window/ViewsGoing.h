#pragma once
// The views of a closed document and its records, freed from the event loop a slice at a time,
// so that the Close of a long document frees the window at once: out of the scroll box and
// hidden from the start, they take nothing but memory until they go. A board view takes its
// board along, cut off from the document before it came here (TLivingBoard::CutOff).
//
// The records are freed here, on the window's thread, rather than in the background: the memory
// allocator keeps the small blocks freed by any thread in lists that it merges all at once when
// the window's thread next asks for a larger block, which for a whole document's records held
// the window for longer than the rest of the Close. Freed a slice at a time, each merge is small.

#include "document/Document.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <vector>

class QWidget;

class TViewsGoing final : public QObject {
public:
    // `shown` is the widget that holds the views in view; `window` owns this object.
    TViewsGoing(QWidget& shown, QWidget& window);

    // Takes `views` (none of them null) and `document` to free; the views in view leave it at
    // once. The shown widget holds nothing but the document's views, and is left empty.
    void Add(std::vector<QWidget*> views, TDocument document);
    // Frees everything still waiting, now: before a new document's views are made, and before
    // the window goes.
    void Finish();

private:
    void Slice();
    bool FreeSome();

    QWidget& FShown;
    QWidget* FHolder;   // hidden; holds the views taken out of view
    std::vector<QWidget*> FViews;
    std::size_t FNext = 0;
    TDocument FDocument;
    QTimer FSlices;
};
