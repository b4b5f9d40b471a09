#include "app/Form1.h"

TForm1::TForm1()
{
    setWindowTitle(QStringLiteral("Gridscribe"));
    resize(583, 507);
}
