#pragma once
// Gridscribe's own settings: Qt's settings under the organisation and application name
// Gridscribe (~/.config/Gridscribe/Gridscribe.conf), where the viewer keeps what it remembers
// from one run to the next.

#include <QSettings>

QSettings GridscribeSettings();
