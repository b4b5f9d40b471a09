// The application object: commands run through one wrapper that shows what they raised, and the
// executable's name that the scratch folder is found from.

#include "platform/Application.h"
#include "platform/EInOutError.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <climits>
#include <unistd.h>

namespace {

QStringList Shown;

void Record(const QString& message)
{
    Shown.append(message);
}

TEST(Application, ACommandsErrorIsShownAndTheNextCommandRuns)
{
    Shown.clear();
    Application.SetExceptionSink(Record);
    bool before = false;
    bool after = false;
    Application.RunCommand([&] {
        before = true;
        throw EInOutError::FromErrno("open", "/x/y.txt", ENOENT);
        after = true;
    });
    Application.RunCommand([] { throw 42; });
    bool next = false;
    Application.RunCommand([&] { next = true; });
    Application.SetExceptionSink(nullptr);

    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    EXPECT_TRUE(next);
    EXPECT_EQ(Shown, (QStringList{"Cannot open '/x/y.txt': No such file or directory", "Unknown error"}));
}

TEST(Application, ExeNameIsTheFullPathOfTheRunningProgram)
{
    char self[PATH_MAX] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(Application.ExeName(), self);
    EXPECT_EQ(ExtractFilePath(Application.ExeName()).back(), '/');
}

TEST(Application, TitleIsKept)
{
    Application.SetTitle("Gridscribe");
    EXPECT_EQ(Application.Title(), "Gridscribe");
}

} // namespace
