// The scroll box's stack: only the controls near the view are in the client, the rest parked
// and brought in as the view scrolls, in contents of any height.

#include "platform/ScrollBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A shown box of 300 x 200 pixels with `count` controls of 40 x `height` stacked `pitch` apart.
struct StackFixture {
    QWidget window;
    TScrollBox* box;
    std::vector<QWidget*> controls;

    StackFixture(int count, std::int64_t pitch, std::int64_t height)
    {
        window.resize(300, 200);
        box = new TScrollBox(&window);
        box->setGeometry(0, 0, 300, 200);
        window.show();
        for (int i = 0; i < count; ++i) {
            auto* control = new QWidget(box->NextParent());
            controls.push_back(control);
            box->Add(control, {10, i * pitch, 40, height});
        }
        box->UpdateExtent();
        QCoreApplication::processEvents();
    }

    // Where the control's top shows in the visible area, if it is in the client.
    int ShownTop(int index) const
    {
        return controls[static_cast<std::size_t>(index)]->mapTo(box->viewport(), QPoint(0, 0)).y();
    }
    bool InClient(int index) const
    {
        QWidget* control = controls[static_cast<std::size_t>(index)];
        return control->parentWidget() == box->Client() && control->isVisible();
    }
    int ClientCount() const
    {
        return static_cast<int>(box->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
    }
};

} // namespace

TEST(ScrollBoxStack, OnlyTheControlsNearTheViewAreInTheClient)
{
    StackFixture stack(1000, 60, 50);
    TScrollBox& box = *stack.box;
    const int page = box.viewport()->height();
    EXPECT_EQ(box.ContentHeight(), 999 * 60 + 50);
    EXPECT_EQ(box.verticalScrollBar()->maximum(), 999 * 60 + 50 - page);

    // In view and a page either side: never more than a few pages' worth of controls.
    EXPECT_LE(stack.ClientCount(), 3 * page / 60 + 2);
    EXPECT_TRUE(stack.InClient(0));
    EXPECT_FALSE(stack.InClient(500));

    box.ScrollTo(500 * 60);
    EXPECT_LE(stack.ClientCount(), 3 * page / 60 + 2);
    EXPECT_TRUE(stack.InClient(500));
    EXPECT_EQ(stack.ShownTop(500), 0);
    EXPECT_FALSE(stack.InClient(0));
    // Parked or shown, a control keeps its place as its geometry while the content fits a widget.
    EXPECT_EQ(stack.controls[0]->geometry(), QRect(10, 0, 40, 50));
    EXPECT_EQ(stack.controls[999]->geometry(), QRect(10, 999 * 60, 40, 50));

    QTest::keyClick(&box, Qt::Key_End);
    EXPECT_TRUE(stack.InClient(999));
    EXPECT_EQ(stack.ShownTop(999) + 50, page);
}

TEST(ScrollBoxStack, AContentFarTallerThanAWidgetIsReachableToItsEnd)
{
    // Six controls, a thousand million pixels apart: past what a widget coordinate and a scroll
    // bar's range reach.
    constexpr std::int64_t kPitch = 1'000'000'000;
    StackFixture stack(6, kPitch, 50);
    TScrollBox& box = *stack.box;
    const int page = box.viewport()->height();
    ASSERT_EQ(box.ContentHeight(), 5 * kPitch + 50);
    EXPECT_LE(box.verticalScrollBar()->maximum(), INT_MAX);

    const struct {
        const char* name;
        std::int64_t to;
        int control;
        int shownTop;
    } scrolls[] = {
        {"to a control in the middle", 3 * kPitch, 3, 0},
        {"a little above it", 3 * kPitch - 20, 3, 20},
        {"to the end", 5 * kPitch, 5, page - 50},
        {"back to the top", 0, 0, 0},
    };
    for (const auto& scroll : scrolls) {
        SCOPED_TRACE(scroll.name);
        box.ScrollTo(scroll.to);
        ASSERT_TRUE(stack.InClient(scroll.control));
        EXPECT_EQ(stack.ShownTop(scroll.control), scroll.shownTop);
        EXPECT_EQ(stack.ClientCount(), 1);
    }

    // The scroll bar's own end is the content's end.
    box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(box.Position(), box.ContentHeight() - page);
    ASSERT_TRUE(stack.InClient(5));
    EXPECT_EQ(stack.ShownTop(5), page - 50);
}

// The backdrop paints at content rows, wherever the client stands in a content far taller than a
// widget; the margin lets the content reach below the last control for it.
TEST(ScrollBoxStack, TheBackdropPaintsAtItsContentRowsInAnyContent)
{
    constexpr std::int64_t kPitch = 1'000'000'000;
    StackFixture stack(6, kPitch, 50);
    TScrollBox& box = *stack.box;
    box.SetBottomMargin(20);
    EXPECT_EQ(box.ContentHeight(), 5 * kPitch + 50 + 20);
    // A bar under every control, 5 rows below its bottom.
    const QColor colour = Qt::red;
    box.SetBackdrop([&](QPainter& painter, std::int64_t origin, std::int64_t top, std::int64_t bottom) {
        for (int i = 0; i < 6; ++i) {
            const std::int64_t row = i * kPitch + 55;
            if (row + 10 > top && row <= bottom)
                painter.fillRect(QRect(10, static_cast<int>(row - origin), 40, 10), colour);
        }
    });
    auto colourAt = [&](int control, int belowTop) {
        QCoreApplication::processEvents();
        return box.viewport()->grab().toImage().pixelColor(20, stack.ShownTop(control) + belowTop);
    };
    for (const int control : {3, 5}) {
        SCOPED_TRACE(control);
        box.ScrollTo(control * kPitch);
        EXPECT_EQ(colourAt(control, 60), QColor(Qt::red));
        EXPECT_NE(colourAt(control, 70), QColor(Qt::red));
    }
    box.SetBackdrop({});
    EXPECT_NE(colourAt(5, 60), QColor(Qt::red));
}

TEST(ScrollBoxStack, AParkedControlHandsTheFocusBackToTheBox)
{
    StackFixture stack(100, 60, 50);
    stack.controls[0]->setFocusPolicy(Qt::StrongFocus);
    stack.controls[0]->setFocus();
    ASSERT_EQ(stack.window.focusWidget(), stack.controls[0]);

    stack.box->ScrollTo(50 * 60);
    EXPECT_FALSE(stack.InClient(0));
    EXPECT_EQ(stack.window.focusWidget(), stack.box);
}

TEST(ScrollBoxStack, ClearForgetsTheStackAndScrollsBackToTheTop)
{
    StackFixture stack(100, 60, 50);
    stack.box->ScrollTo(50 * 60);
    stack.box->Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(stack.box->ContentHeight(), 0);
    EXPECT_EQ(stack.box->Position(), 0);
    EXPECT_EQ(stack.box->Client()->size(), QSize(0, 0));
    EXPECT_FALSE(stack.box->verticalScrollBar()->isVisible());
}
