#include "app/Unit1.h"
#include "app/window/CommandLine.h"
#include "platform/Application.h"

#include <QTimer>

int main(int argc, char** argv)
{
    const TViewerCommandLine commandLine = ParseViewerCommandLine(argc, argv);
    if (commandLine.ExitStatus)
        return *commandLine.ExitStatus;
    Application.Initialize(argc, argv);
    Application.SetTitle(QStringLiteral("Gridscribe"));
    Application.CreateForm(Form1);
    Form1->IdentifyInBackground = true;
    Form1->SetRememberRecentFiles(true);
    Form1->SetKeepPatternCaptions(true);
    // A collection named on the command line opens once the window is shown, as a command: a bad
    // one shows the usual message in a usable window.
    if (commandLine.FileName)
        QTimer::singleShot(0, Form1, [fileName = *commandLine.FileName] {
            Application.RunCommand([&] { Form1->OpenCollection(fileName); });
        });
    return Application.Run();
}
