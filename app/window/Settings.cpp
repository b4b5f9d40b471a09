#include "app/window/Settings.h"

QSettings GridscribeSettings()
{
    return QSettings(QStringLiteral("Gridscribe"), QStringLiteral("Gridscribe"));
}
