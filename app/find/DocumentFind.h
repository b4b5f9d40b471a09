#pragma once
// Find in the shown document: what the find bar asks for, carried out over the document's prose.
// A search looks for a few milliseconds inside the request and, in a long document, goes on in
// slices from the event loop, so that the window answers its next event at once; a new request
// ends it. It keeps the match the view was brought to, counts every match in the background once
// the search is over, marks the matches in the prose boxes in view (and only those, however long
// the document), and says in the bar which match of how many is shown.

#include "document/DocumentSearch.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class TFindBar;
class TScrollBox;

class TDocumentFind : public QObject {
    Q_OBJECT

public:
    TDocumentFind(TScrollBox& box, TFindBar& bar);
    ~TDocumentFind() override;

    // Finds the bar's text anew: from the match shown, or from the top of the view when none is.
    void Search();
    void Next();
    void Previous();
    // Ends the search: no match is shown or marked any more, and the count stops.
    void Stop();
    // The document is going: what refers to it is dropped, without touching its views.
    void Forget();
    // The view moved or changed its size: the boxes now in view get their marks.
    void ViewMoved();

    // The match shown, if any.
    std::optional<TTextPlace> Current() const { return FCurrent; }
    // The search still goes on from the event loop.
    bool Searching() const { return FSearch != nullptr; }
    // The search or the count still goes on from the event loop.
    bool Counting() const { return FTimer.isActive(); }

private:
    // Searches from `from` for as long as a request may take, and on from the event loop.
    void Begin(TTextPlace from, bool forward);
    // The search has ended: its match is shown.
    void EndSearch();
    void Show(const std::optional<TFoundText>& found);
    // One slice of the search or, once it has ended, of the count.
    void WorkOn();
    void Mark();
    void Unmark();
    // The match, its place and number, and the count go, and the bar says nothing.
    void DropSearch();
    void SayWhere();

    TScrollBox& FBox;
    TFindBar& FBar;
    std::shared_ptr<const TTextMatch> FMatch;
    std::optional<TTextPlace> FCurrent;
    std::optional<qsizetype> FOrdinal;   // of the current match, from 1
    bool FWrapped = false;
    bool FForward = true;
    std::unique_ptr<TSearchInSlices> FSearch;
    std::unique_ptr<TMatchCount> FCount;
    QTimer FTimer;
    // The chunks whose boxes are marked.
    int FFirstMarked = 1;
    int FLastMarked = 0;
};
