// The main window at start and at its end: its parts, its geometry, its menu, and the scratch
// folder emptied however the window is closed.

#include "app/Globals.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "support/FormFixture.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QScrollBar>
#include <QSet>
#include <QWindow>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

TEST(MainWindow, StartsWithAnEmptyScrollBoxAndCloseDisabled)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();

    EXPECT_EQ(form.windowTitle(), "Gridscribe");
    EXPECT_EQ(ChunkCount, 0);
    EXPECT_TRUE(BoardViews.empty());
    EXPECT_TRUE(MemoViews.empty());
    EXPECT_TRUE(form.ScrollBox1->Client()->children().isEmpty());

    ASSERT_EQ(form.MainMenu1->actions().size(), 4);
    EXPECT_EQ(form.MainMenu1->actions().first(), form.File1->menuAction());
    EXPECT_EQ(form.MainMenu1->actions().at(1), form.Edit1->menuAction());
    EXPECT_EQ(form.MainMenu1->actions().at(2), form.View1->menuAction());
    EXPECT_EQ(form.MainMenu1->actions().at(3), form.Help1->menuAction());
    EXPECT_EQ(form.File1->title(), "&File");   // Alt+F
    QList<QAction*> file;
    for (QAction* action : form.File1->actions())
        if (!action->isSeparator())
            file.append(action);
    EXPECT_EQ(file, (QList<QAction*>{form.open1, form.OpenRecent1->menuAction(), form.saveBoard1, form.close1, form.Exit1}));
    const QList<QAction*> commands{form.open1, form.close1, form.Exit1};
    const struct {
        const char* caption;
        const char* keys;
    } expected[] = {{"&Open", "Ctrl+O"}, {"&Close", "Ctrl+W"}, {"E&xit", "Ctrl+Q"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(commands[i]->text(), expected[i].caption);
        EXPECT_TRUE(commands[i]->shortcuts().contains(QKeySequence(expected[i].keys)));
        EXPECT_EQ(commands[i]->isEnabled(), i != 1);
    }
}

TEST(MainWindow, KeepsTheDesignedSizesWhateverTheMenuTakes)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();

    EXPECT_EQ(form.pos(), QPoint(188, 111));
    EXPECT_EQ(form.Width(), 591);
    EXPECT_EQ(form.Height(), 553);
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, form.MainMenu1->height(), 583, 507));
    EXPECT_EQ(form.Panel1->frameWidth(), 1);
    EXPECT_EQ(form.Panel1->frameShadow(), QFrame::Raised);
    EXPECT_EQ(form.ScrollBox1->geometry(), QRect(1, 1, 581, 505));
    EXPECT_EQ(form.ScrollBox1->frameWidth(), 1);   // a single-line border
    EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST(MainWindow, ScrollBoxIsCreamAndScrollsAsDesigned)
{
    FormFixture fixture;
    TScrollBox& box = *fixture.Form().ScrollBox1;

    EXPECT_EQ(box.Color(), clCream);
    const QImage picture = fixture.Form().grab().toImage();
    const QPoint inside = box.mapTo(&fixture.Form(), QPoint(290, 250));
    EXPECT_EQ(ColorOfPixel(picture.pixel(inside)), clCream);

    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(box.verticalScrollBar()->isVisible());
    EXPECT_TRUE(box.verticalScrollBar()->hasTracking());
    EXPECT_FALSE(box.horizontalScrollBar()->hasTracking());
    // Smooth: a step is a tenth of the visible page.
    EXPECT_EQ(box.verticalScrollBar()->singleStep(), box.viewport()->height() / 10);
    EXPECT_EQ(box.horizontalScrollBar()->singleStep(), box.viewport()->width() / 10);
}

TEST(MainWindow, HasItsOwnSixteenColourIcon)
{
    FormFixture fixture;
    const QIcon icon = fixture.Form().windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
    EXPECT_GT(colours.size(), 2);
}

TEST(MainWindow, FormCreateSetsAppDirToTheExecutablesFolder)
{
    FormFixture fixture;
    fixture.Form().FormCreate(&fixture.Form());

    const std::string exe = Application.ExeName();
    ASSERT_FALSE(AppDir.empty());
    EXPECT_EQ(AppDir.back(), '/');
    EXPECT_EQ(AppDir, exe.substr(0, exe.rfind('/') + 1));
    EXPECT_EQ(ScratchFolder(), AppDir + "temp");   // one separator, as messages show it
}

TEST(MainWindow, EveryWayOfClosingEmptiesTheScratchFolderAndKeepsIt)
{
    const std::vector<std::pair<const char*, std::function<void(TForm1&)>>> closers{
        {"File, Exit", [](TForm1& form) { form.Exit1->trigger(); }},
        {"the title bar's close button",
         [](TForm1& form) {
             QCloseEvent request;
             QCoreApplication::sendEvent(form.windowHandle(), &request);
         }},
    };
    for (const auto& [name, closeWindow] : closers) {
        SCOPED_TRACE(name);
        FormFixture fixture;
        // Left over from an earlier run.
        fs::create_directories(fixture.Scratch() + "/old/deeper");
        WriteBytes(fixture.Scratch() + "/1.txt", "prose");
        WriteBytes(fixture.Scratch() + "/old/deeper/2.lif", "bo$2bo$3o!");
        fs::permissions(fixture.Scratch() + "/1.txt", fs::perms::owner_read);

        closeWindow(fixture.Form());
        FormFixture::Settle();

        EXPECT_FALSE(fixture.Form().isVisible());
        EXPECT_TRUE(fs::is_directory(fixture.Scratch()));
        EXPECT_TRUE(EmptyButItsLock(fixture.Scratch()));
        EXPECT_TRUE(FormFixture::Messages().isEmpty());
    }
}

TEST(MainWindow, ClosingWithoutAScratchFolderShowsNothing)
{
    FormFixture fixture;
    fs::remove(fixture.Scratch());
    fixture.Form().Exit1->trigger();
    FormFixture::Settle();
    EXPECT_FALSE(fixture.Form().isVisible());
    EXPECT_TRUE(FormFixture::Messages().isEmpty());
    EXPECT_FALSE(fs::exists(fixture.Scratch()));
}
