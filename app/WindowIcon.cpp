#include "app/WindowIcon.h"

#include <QPixmap>

#include "app/gridscribe.xpm"

QIcon WindowIcon()
{
    return QIcon(QPixmap(gridscribe_xpm));
}
