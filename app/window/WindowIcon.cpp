#include "app/window/WindowIcon.h"

#include <QPixmap>

#include "app/window/gridscribe.xpm"

QIcon WindowIcon()
{
    return QIcon(QPixmap(gridscribe_xpm));
}
