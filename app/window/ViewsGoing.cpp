#include "app/window/ViewsGoing.h"

#include <QWidget>

#include <algorithm>
#include <chrono>

namespace {

// How long one slice of the deletion holds the window's thread.
constexpr std::chrono::milliseconds kSlice{8};

} // namespace

TViewsGoing::TViewsGoing(QWidget& shown, QWidget& window) : QObject(&window), FShown(shown), FHolder(new QWidget(&window))
{
    FHolder->hide();
    FSlices.setInterval(0);
    connect(&FSlices, &QTimer::timeout, this, &TViewsGoing::Slice);
}

void TViewsGoing::Add(const std::vector<QWidget*>& views)
{
    FViews.reserve(FViews.size() + views.size());
    for (QWidget* view : views) {
        // The parked ones are hidden already; the few in view are taken out of it.
        if (view->parentWidget() == &FShown)
            view->setParent(FHolder);
        FViews.push_back(view);
    }
    if (FNext < FViews.size())
        FSlices.start();
}

void TViewsGoing::Finish()
{
    for (; FNext < FViews.size(); ++FNext)
        delete FViews[FNext];
    FViews.clear();
    FNext = 0;
    FSlices.stop();
}

void TViewsGoing::Slice()
{
    const auto deadline = std::chrono::steady_clock::now() + kSlice;
    // The clock is read once every few views: a view goes in microseconds.
    while (FNext < FViews.size()) {
        for (const std::size_t end = std::min(FNext + 64, FViews.size()); FNext < end; ++FNext)
            delete FViews[FNext];
        if (std::chrono::steady_clock::now() >= deadline)
            return;
    }
    Finish();
}
