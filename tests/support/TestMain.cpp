// The main of every test program: an off-screen QApplication, then GoogleTest.

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetQtEnvironment(TScreen::Offscreen);
    // Qt keeps what it remembers (the file dialog's folders) in a folder for tests, never in the
    // developer's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
