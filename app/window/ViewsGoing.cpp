#include "app/window/ViewsGoing.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace {

// How long one slice of the freeing holds the window's thread.
constexpr std::chrono::milliseconds kSlice{8};
// The clock is read once every so many views or records: each goes in microseconds.
constexpr std::size_t kBatch = 64;

// The allocator (glibc's) keeps small blocks freed apart, unmerged, until a request for a large
// block merges them all at once: after the slices of a long document, a stall of a tenth of a
// second or more in whatever asked for one next. A slice therefore ends with such a request, which
// merges only the blocks of that slice.
void MergeFreedBlocks()
{
    constexpr std::size_t kLargeBlock = 4096;
    void* volatile block = std::malloc(kLargeBlock);
    std::free(block);
}

} // namespace

TViewsGoing::TViewsGoing(QWidget& shown, QWidget& window) : QObject(&window), FShown(shown), FHolder(new QWidget(&window))
{
    FHolder->hide();
    FSlices.setInterval(0);
    connect(&FSlices, &QTimer::timeout, this, &TViewsGoing::Slice);
}

void TViewsGoing::Add(std::vector<QWidget*> views, TDocument document)
{
    // What an earlier Close left goes first (an Open between the two has freed it already).
    Finish();
    // The parked views are hidden already; the few in view are taken out of it. They are found
    // among the shown widget's children rather than by reading every view, a miss of the cache
    // each.
    for (QWidget* view : FShown.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        view->setParent(FHolder);
    FViews = std::move(views);
    FDocument = std::move(document);
    FSlices.start();
}

void TViewsGoing::Finish()
{
    while (FreeSome()) {
    }
    FViews.clear();
    FNext = 0;
    FDocument = TDocument();
    FSlices.stop();
}

void TViewsGoing::Slice()
{
    const auto deadline = std::chrono::steady_clock::now() + kSlice;
    while (FreeSome())
        if (std::chrono::steady_clock::now() >= deadline) {
            MergeFreedBlocks();
            return;
        }
    Finish();
}

// Frees the next few views, or once they are all gone the last few records; false when nothing
// is left.
bool TViewsGoing::FreeSome()
{
    if (FNext < FViews.size()) {
        for (const std::size_t end = std::min(FNext + kBatch, FViews.size()); FNext < end; ++FNext)
            delete FViews[FNext];
        return true;
    }
    std::vector<TChunkRecord>& records = FDocument.Chunks;
    if (records.empty())
        return false;
    records.erase(records.end() - static_cast<std::ptrdiff_t>(std::min(kBatch, records.size())), records.end());
    return true;
}
