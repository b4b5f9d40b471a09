#include "app/find/DocumentFind.h"

#include "app/find/FindBar.h"
#include "app/Globals.h"
#include "app/window/StackView.h"
#include "platform/Memo.h"

#include <QLocale>

namespace {

// One turn of the search or the count from the event loop: short enough that the window answers
// the next key at once.
constexpr auto kSlice = std::chrono::milliseconds(8);
// The search inside the request itself: a match anywhere in a document of a few hundred
// thousand chunks is found and shown with the key that asked for it, and the key still leaves
// the window within a frame.
constexpr auto kFirstSlice = std::chrono::milliseconds(8);

TMemo* MemoOf(int chunk)
{
    return chunk >= 1 && chunk < static_cast<int>(MemoViews.size()) ? MemoViews[chunk] : nullptr;
}

} // namespace

TDocumentFind::TDocumentFind(TScrollBox& box, TFindBar& bar) : FBox(box), FBar(bar)
{
    FTimer.setInterval(0);
    connect(&FTimer, &QTimer::timeout, this, &TDocumentFind::WorkOn);
}

TDocumentFind::~TDocumentFind() = default;

void TDocumentFind::Search()
{
    const QString text = FBar.Text();
    const TTextPlace from = FCurrent.value_or(TTextPlace{ChunksInView(FBox).first, 0});
    Unmark();
    FTimer.stop();
    FSearch.reset();
    FCount.reset();
    FCurrent.reset();
    FOrdinal.reset();
    FWrapped = false;
    FMatch = text.isEmpty() ? nullptr : std::make_shared<const TTextMatch>(text, FBar.MatchCase());
    if (!FMatch) {
        FBar.SetStatus(QString());
        return;
    }
    FCount = std::make_unique<TMatchCount>(Document, FMatch);
    Begin(from, true);
}

void TDocumentFind::Next()
{
    if (!FMatch) {
        Search();
        return;
    }
    Begin(FCurrent ? TTextPlace{FCurrent->Chunk, FCurrent->Position + 1} : TTextPlace{ChunksInView(FBox).first, 0},
          true);
}

void TDocumentFind::Previous()
{
    if (!FMatch) {
        Search();
        return;
    }
    Begin(FCurrent.value_or(TTextPlace{ChunksInView(FBox).first, 0}), false);
}

void TDocumentFind::Stop()
{
    Unmark();
    DropSearch();
}

void TDocumentFind::Forget()
{
    FFirstMarked = 1;
    FLastMarked = 0;
    DropSearch();
}

void TDocumentFind::DropSearch()
{
    FTimer.stop();
    FSearch.reset();
    FCount.reset();
    FMatch.reset();
    FCurrent.reset();
    FOrdinal.reset();
    FBar.SetStatus(QString());
}

void TDocumentFind::ViewMoved()
{
    if (FMatch)
        Mark();
}

void TDocumentFind::Begin(TTextPlace from, bool forward)
{
    FForward = forward;
    FSearch = std::make_unique<TSearchInSlices>(Document, FMatch, from, forward);
    FTimer.start();
    if (FSearch->Advance(kFirstSlice))
        return EndSearch();
    // The match shown so far is no longer the one the reader asked for.
    FCurrent.reset();
    FOrdinal.reset();
    FWrapped = false;
    Mark();
    FBar.SetStatus(tr("searching\u2026"));
}

void TDocumentFind::EndSearch()
{
    const std::optional<TFoundText> found = FSearch->Found();
    FSearch.reset();
    Show(found);
}

// Brings the view to the match found (or says there is none) and marks the boxes in view.
void TDocumentFind::Show(const std::optional<TFoundText>& found)
{
    FCurrent.reset();
    FOrdinal.reset();
    FWrapped = false;
    if (found) {
        FCurrent = found->Place;
        FWrapped = found->Wrapped;
        if (FCount)
            if (const std::optional<qsizetype> before = FCount->Before(*FCurrent))
                FOrdinal = *before + 1;
        if (TMemo* memo = MemoOf(FCurrent->Chunk))
            ScrollIntoView(FBox, FCurrent->Chunk, memo->RowPlace(FCurrent->Position), TViewPlace::Nearest);
    }
    Mark();
    SayWhere();
}

void TDocumentFind::WorkOn()
{
    if (FSearch) {
        if (FSearch->Advance(kSlice))
            EndSearch();
        return;
    }
    if (!FCount || FCount->Advance(kSlice))
        FTimer.stop();
    if (!FCount)
        return;
    if (FCurrent && !FOrdinal)
        if (const std::optional<qsizetype> before = FCount->Before(*FCurrent))
            FOrdinal = *before + 1;
    SayWhere();
}

void TDocumentFind::Mark()
{
    const auto [first, last] = ChunksInView(FBox);
    for (int n = FFirstMarked; n <= FLastMarked; ++n)
        if (n < first || n > last)
            if (TMemo* memo = MemoOf(n))
                memo->SetHighlight(nullptr);
    for (int n = first; n <= last; ++n)
        if (TMemo* memo = MemoOf(n))
            memo->SetHighlight(FMatch, FCurrent && FCurrent->Chunk == n ? FCurrent->Position : -1);
    FFirstMarked = first;
    FLastMarked = last;
}

void TDocumentFind::Unmark()
{
    for (int n = FFirstMarked; n <= FLastMarked; ++n)
        if (TMemo* memo = MemoOf(n))
            memo->SetHighlight(nullptr);
    FFirstMarked = 1;
    FLastMarked = 0;
}

void TDocumentFind::SayWhere()
{
    if (!FMatch) {
        FBar.SetStatus(QString());
        return;
    }
    const QLocale locale;
    const bool counted = FCount && FCount->Done();
    const qsizetype total = FCount ? FCount->Counted() : 0;
    if (!FCurrent) {
        FBar.SetStatus(tr("not found"));
        return;
    }
    QString status;
    if (!FOrdinal)
        status = tr("counting, %1 so far").arg(locale.toString(total));
    else if (counted)
        status = tr("%1 of %2").arg(locale.toString(*FOrdinal), locale.toString(total));
    else
        status = tr("%1 of at least %2").arg(locale.toString(*FOrdinal), locale.toString(std::max(total, *FOrdinal)));
    if (FWrapped)
        status += FForward ? tr(", from the top again") : tr(", from the end again");
    FBar.SetStatus(status);
}
