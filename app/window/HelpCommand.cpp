// Help, Keys (F1): every key in one window, made from the command tables; Help, About: the
// version, the Qt it runs on and the licence.

#include "app/window/Form1.h"

#include "app/window/KeysTable.h"

#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

void TForm1::keys1Click(QObject* /*Sender*/)
{
    if (!FKeysWindow) {
        FKeysWindow = new QDialog(this);
        FKeysWindow->setWindowTitle(QStringLiteral("Keys - ") + kCaption);
        auto* list = new QTreeWidget(FKeysWindow);
        list->setColumnCount(2);
        list->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("What it does")});
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        QTreeWidgetItem* group = nullptr;
        for (const TKeyRow& row : KeyRows(*this)) {
            if (!group || group->text(0) != row.Group) {
                group = new QTreeWidgetItem(list, {row.Group});
                group->setFirstColumnSpanned(true);
                QFont bold = list->font();
                bold.setBold(true);
                group->setFont(0, bold);
                group->setExpanded(true);
            }
            new QTreeWidgetItem(group, {row.Keys, row.What});
        }
        list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        auto* layout = new QVBoxLayout(FKeysWindow);
        layout->addWidget(list);
        FKeysWindow->resize(640, 560);
    }
    FKeysWindow->show();
    FKeysWindow->raise();
    FKeysWindow->activateWindow();
}

void TForm1::about1Click(QObject* /*Sender*/)
{
    QMessageBox::about(
        this, QStringLiteral("About ") + kCaption,
        QStringLiteral("<p><b>Gridscribe %1</b></p>"
                       "<p>A viewer for collections of Game of Life patterns: the prose in text boxes, each "
                       "pattern below its prose as a board that can be run.</p>"
                       "<p>Built with Qt %2, running on Qt %3.</p>"
                       "<p>Licence: Gridscribe's own licence has not been chosen yet. Qt is used under the GNU "
                       "Lesser General Public License, version 3.</p>")
            .arg(QStringLiteral(GRIDSCRIBE_VERSION), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
}
