// Going to a board by number or by name, File, Open Recent kept in Gridscribe's own settings,
// and the Open dialog's filters and first folder.

#include "app/Globals.h"
#include "app/window/RecentFiles.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "support/FormFixture.h"
#include "support/OwnSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

// Three boards, the second named, and a last chunk of prose alone.
const char* const kThreeBoards = "A glider.\r\nbo$2bo$3o!\r\n"
                                 "#N Lightweight spaceship\r\nx = 5, y = 4\r\nbo2bo$o4b$o3bo$4o!\r\n"
                                 "Prose alone, then a blinker.\r\n.***.\r\n"
                                 "The end.\r\n";

QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

} // namespace

TEST(GoToBoard, ByNumberOrByNameAndNotToAChunkWithoutOne)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(Repeat("Prose to push the boards apart.\r\n", 80) + kThreeBoards);
    ASSERT_EQ(ChunkCount, 4);
    const struct {
        const char* answer;
        int board;   // 0: none, with a message
    } cases[] = {
        {"2", 2}, {" 1 ", 1}, {"3", 3}, {"lightweight spaceship", 2}, {"SPACESHIP", 2},
        {"4", 0}, {"9", 0}, {"0", 0}, {"Gosper", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        FormFixture::Messages().clear();
        form.ScrollBox1->ScrollTo(0);
        EXPECT_EQ(form.GoToBoard(c.answer), c.board != 0);
        if (c.board == 0) {
            EXPECT_EQ(FormFixture::Messages().size(), 1);
            continue;
        }
        const TChunkRecord& record = Document.Chunk(c.board);
        EXPECT_EQ(form.ScrollBox1->Position(),
                  std::min(record.Board.Top, form.ScrollBox1->ContentHeight() - form.ScrollBox1->viewport()->height()));
        EXPECT_EQ(form.focusWidget(), BoardViews[static_cast<std::size_t>(c.board)]);
    }
}

TEST(GoToBoard, CtrlGAsksForTheBoard)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    fixture.Open(kThreeBoards);
    QString label;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            label = dialog->labelText();
            dialog->setTextValue("Lightweight");
            dialog->accept();
        }
    });
    QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(label.contains("name")) << label.toStdString();
    FormFixture::Settle();
    EXPECT_EQ(form.focusWidget(), BoardViews[2]);
}

TEST(RecentFiles, TheLastTenOpenedNewestFirstAndClearedFromTheMenu)
{
    TOwnSettings settings;
    FormFixture fixture;
    TForm1& form = fixture.Form();
    form.SetRememberRecentFiles(true);
    std::vector<std::string> files;
    for (int n = 1; n <= 12; ++n)
        files.push_back(fixture.Temp().Write("c" + std::to_string(n) + ".txt", "Prose " + std::to_string(n) + "\r\n"));
    for (const std::string& file : files)
        fixture.OpenPath(file);
    fixture.OpenPath(files[4]);   // again: it comes first, once

    QStringList expected;
    for (int n : {5, 12, 11, 10, 9, 8, 7, 6, 4, 3})
        expected << QString::fromStdString(files[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(TRecentFiles().Files(), expected);
    // Kept in Gridscribe's own settings file.
    EXPECT_TRUE(std::filesystem::exists(settings.Folder() / "Gridscribe/Gridscribe.conf"));

    form.UpdateRecentMenu();
    const QStringList captions = Captions(*form.OpenRecent1);
    ASSERT_EQ(captions.size(), 12);
    EXPECT_EQ(captions[0], "&1 " + expected[0]);
    EXPECT_EQ(captions[9], "&0 " + expected[9]);
    EXPECT_EQ(captions.mid(10), (QStringList{"-", "&Clear Menu"}));

    // An entry opens its file; Clear Menu empties the list.
    form.OpenRecent1->actions().at(3)->trigger();
    FormFixture::Settle();
    EXPECT_EQ(Document.FileName, files[9]);
    form.UpdateRecentMenu();
    form.OpenRecent1->actions().last()->trigger();
    EXPECT_TRUE(TRecentFiles().Files().isEmpty());
    EXPECT_EQ(Captions(*form.OpenRecent1), QStringList{"&Clear Menu"});
    EXPECT_FALSE(form.OpenRecent1->actions().last()->isEnabled());
}

TEST(RecentFiles, AWindowRemembersNothingUnlessAskedAndTestsNeverTouchTheUsersSettings)
{
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
    EXPECT_TRUE(QSettings("Gridscribe", "Gridscribe").fileName().contains("qttest"));
    TOwnSettings settings;
    FormFixture fixture;
    fixture.Open("Prose\r\n");
    EXPECT_TRUE(TRecentFiles().Files().isEmpty());
}

TEST(OpenDialog, OffersCollectionsAndAllFilesAndStartsInTheLastCollectionsFolder)
{
    TOwnSettings settings;
    FormFixture fixture;
    TForm1& form = fixture.Form();
    form.SetRememberRecentFiles(true);
    const std::string folder = fixture.Temp() / "patterns";
    std::filesystem::create_directory(folder);
    WriteBytes(folder + "/glider.txt", "A glider\r\nbo$2bo$3o!\r\n");
    fixture.OpenPath(folder + "/glider.txt");

    QStringList filters;
    QString directory;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    form.open1->trigger();
    EXPECT_EQ(filters, (QStringList{"Collections (*.txt *.rle *.lif *.life *.mc)", "All files (*)"}));
    EXPECT_EQ(directory, QString::fromStdString(folder));
}
