/*
 * Redirects the native user-scope QSettings path to the temporary folder on construction and to
 * the generic configuration location on destruction.
 */
#include "support/OwnSettings.h"

#include <QSettings>
#include <QStandardPaths>

TOwnSettings::TOwnSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(FFolder.Path()));
}

TOwnSettings::~TOwnSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
