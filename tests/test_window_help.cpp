// Help: the Keys window, made from the command tables, holds every key of the window, the
// document, the find bar and a board; F1 opens it; About names the version, Qt and the licence;
// and the empty window says in one quiet line how to open a collection.

#include "app/boards/BoardCommands.h"
#include "app/find/FindBar.h"
#include "app/window/Form1.h"
#include "app/window/KeysTable.h"
#include "platform/Graphics.h"
#include "support/FormFixture.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

QString KeyText(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

// Whether a row of the group lists the key, among its others.
bool Lists(const std::vector<TKeyRow>& rows, const QString& group, const QString& key, QString* what = nullptr)
{
    for (const TKeyRow& row : rows)
        if (row.Group == group && row.Keys.split(QStringLiteral(", ")).contains(key)) {
            if (what)
                *what = row.What;
            return true;
        }
    return false;
}

QWidget* ShownWindowTitled(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    return nullptr;
}

// Whether the row of view pixels from `left` to `right` at `y` is all cream.
bool CreamRow(const QImage& view, int left, int right, int y)
{
    for (int x = left; x < right; ++x)
        if (ColorOfPixel(view.pixel(x, y)) != clCream)
            return false;
    return true;
}

} // namespace

TEST(Help, TheKeysListHoldsEveryKeyOfEveryCommandTable)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    const std::vector<TKeyRow> rows = KeyRows(form);

    for (const TWindowCommand& command : WindowCommands()) {
        const QAction* action = form.*command.Action;
        for (const QKeySequence& key : action->shortcuts()) {
            QString what;
            EXPECT_TRUE(Lists(rows, "Window", KeyText(key), &what)) << KeyText(key).toStdString();
            EXPECT_TRUE(what.endsWith(PlainCaption(command.Caption))) << what.toStdString();
        }
    }
    for (const TScrollKey& key : TScrollBox::Keys())
        EXPECT_TRUE(Lists(rows, "Document", KeyText(QKeySequence(key.Key))) ||
                    Lists(rows, "Document", KeyText(QKeySequence(key.Key)) + " (also with Ctrl)"))
            << key.What.toStdString();
    for (const TFindKey& key : TFindBar::Keys())
        EXPECT_TRUE(Lists(rows, "Find bar", KeyText(QKeySequence(key.Key)))) << key.What.toStdString();
    for (const TBoardCommand& command : BoardCommands())
        for (const QKeyCombination key : command.Keys)
            EXPECT_TRUE(Lists(rows, "Board, while it has the focus", KeyText(QKeySequence(key))))
                << command.Caption.toStdString();

    // A few rows as a reader finds them.
    const struct {
        const char* group;
        const char* key;
        const char* what;
    } known[] = {
        {"Window", "F1", "Help, Keys"},
        {"Window", "Ctrl+G", "Edit, Go to Board"},
        {"Window", "Ctrl+Down", "Next Board"},
        {"Document", "Space (also with Ctrl)", "a page down"},
        {"Find bar", "Shift+Return", "the previous match"},
        {"Board, while it has the focus", "Return", "Run / Pause"},
        {"Board, while it has the focus", "Shift+F10", "Open the menu"},
    };
    for (const auto& row : known) {
        SCOPED_TRACE(row.key);
        QString what;
        EXPECT_TRUE(Lists(rows, row.group, row.key, &what));
        EXPECT_EQ(what, row.what);
    }
    // No key of the window's commands does two things.
    QStringList windowKeys;
    for (const TKeyRow& row : rows)
        if (row.Group == "Window")
            windowKeys << row.Keys.split(", ");
    EXPECT_EQ(windowKeys.removeDuplicates(), 0) << windowKeys.join(" ").toStdString();
}

TEST(Help, F1OpensTheKeysWindow)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    EXPECT_EQ(form.Help1->title(), "&Help");
    EXPECT_EQ(form.Help1->actions(), (QList<QAction*>{form.keys1, form.about1}));
    QTest::keyClick(&form, Qt::Key_F1);
    QWidget* keys = ShownWindowTitled("Keys - Gridscribe");
    ASSERT_NE(keys, nullptr);
    const auto* list = keys->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    int shown = 0;
    for (int group = 0; group < list->topLevelItemCount(); ++group)
        shown += list->topLevelItem(group)->childCount();
    EXPECT_EQ(shown, static_cast<int>(KeyRows(form).size()));
    EXPECT_EQ(list->topLevelItemCount(), 4);
    // Again, the same window comes forward.
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_EQ(ShownWindowTitled("Keys - Gridscribe"), keys);
}

TEST(Help, AboutNamesTheVersionQtAndTheLicence)
{
    FormFixture fixture;
    QString text;
    QString title;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            title = box->windowTitle();
            box->accept();
        }
    });
    fixture.Form().about1->trigger();
    EXPECT_EQ(title, "About Gridscribe");
    EXPECT_TRUE(text.contains("Gridscribe " GRIDSCRIBE_TEST_VERSION)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("Qt ") + qVersion())) << text.toStdString();
    EXPECT_TRUE(text.contains("Licence")) << text.toStdString();
}

TEST(Help, TheEmptyWindowSaysHowToOpenAndAnOpenedDocumentShowsNothingOfIt)
{
    FormFixture fixture;
    TForm1& form = fixture.Form();
    const QString hint = form.ScrollBox1->EmptyText();
    for (const char* way : {"File, Open", "Ctrl+O", "drop", "gridscribe FILE"})
        EXPECT_TRUE(hint.contains(way)) << way;

    // The line stands where the first prose would, in a quiet colour, and nowhere else.
    auto view = [&] { return form.ScrollBox1->viewport()->grab().toImage(); };
    const QImage empty = view();
    EXPECT_FALSE(CreamRow(empty, 10, 300, 10));
    EXPECT_TRUE(CreamRow(empty, 0, empty.width(), 40));
    const QColor quiet = form.ScrollBox1->palette().color(QPalette::PlaceholderText);
    EXPECT_NE(quiet, QColor(Qt::black));

    fixture.Open("A\r\n");
    EXPECT_TRUE(CreamRow(view(), 30, 300, 10));
    form.close1->trigger();
    FormFixture::Settle();
    EXPECT_FALSE(CreamRow(view(), 10, 300, 10));
}
