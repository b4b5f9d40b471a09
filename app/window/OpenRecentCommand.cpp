// File, Open Recent: the collections opened last, newest first, each opened as if chosen in the
// Open dialog, and Clear Menu. The viewer remembers what it opens; the exporter and the tests
// open without a trace unless they ask for one.

#include "app/window/Form1.h"

#include "app/window/RecentFiles.h"
#include "platform/Application.h"

#include <QFile>

void TForm1::SetUpRecentFiles()
{
    OpenRecent1 = new QMenu(QStringLiteral("Open &Recent"), File1);
    File1->insertMenu(saveBoard1, OpenRecent1);
    connect(OpenRecent1, &QMenu::aboutToShow, this, [this] { UpdateRecentMenu(); });
    UpdateRecentMenu();
}

void TForm1::SetRememberRecentFiles(bool remember)
{
    FRememberRecentFiles = remember;
}

void TForm1::RememberOpened(const std::string& fileName)
{
    if (!FRememberRecentFiles)
        return;
    TRecentFiles().Add(fileName);
    UpdateRecentMenu();
}

void TForm1::UpdateRecentMenu()
{
    OpenRecent1->clear();
    const QStringList files = TRecentFiles().Files();
    for (int i = 0; i < files.size(); ++i) {
        // Numbered 1 to 9 and 0, the keys that choose them while the menu is open; an '&' in a
        // name is shown as it is.
        QString caption = files[i];
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* open = OpenRecent1->addAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(caption));
        const std::string fileName = QFile::encodeName(files[i]).toStdString();
        connect(open, &QAction::triggered, this, [this, fileName] {
            Application.RunCommand([&] { OpenCollection(fileName); });
        });
    }
    if (!files.isEmpty())
        OpenRecent1->addSeparator();
    QAction* clear = OpenRecent1->addAction(QStringLiteral("&Clear Menu"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        TRecentFiles().Clear();
        UpdateRecentMenu();
    });
}
