// The main of every test program: an off-screen QApplication, then GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
    // Qt keeps what it remembers (the file dialog's folders) in a folder for tests, never in the
    // developer's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
