#include "app/Unit1.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    Application.Initialize(argc, argv);
    Application.SetTitle(QStringLiteral("Gridscribe"));
    Application.CreateForm(Form1);
    return Application.Run();
}
