#include "app/WindowIcon.h"

#include <QPixmap>

namespace {

// A glider on a ruled cream board with a gray border and a dark shadow: 32 x 32 pixels in
// five colours and transparency.
const char* const kGliderIcon[] = {
    "32 32 6 1",
    ". c None",
    "c c #FFFBF0",
    "s c #C0C0C0",
    "g c #808080",
    "k c #404040",
    "n c #000080",
    "................................",
    "................................",
    "..gggggggggggggggggggggggggggg..",
    "..gcccscccscccscccscccscccsccgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gssssssssssssssssssssssssssgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gssssssssssssssssssssssssssgk.",
    "..gcccscccscccsnnnscccscccsccgk.",
    "..gcccscccscccsnnnscccscccsccgk.",
    "..gcccscccscccsnnnscccscccsccgk.",
    "..gssssssssssssssssssssssssssgk.",
    "..gcccscccscccscccsnnnscccsccgk.",
    "..gcccscccscccscccsnnnscccsccgk.",
    "..gcccscccscccscccsnnnscccsccgk.",
    "..gssssssssssssssssssssssssssgk.",
    "..gcccscccsnnnsnnnsnnnscccsccgk.",
    "..gcccscccsnnnsnnnsnnnscccsccgk.",
    "..gcccscccsnnnsnnnsnnnscccsccgk.",
    "..gssssssssssssssssssssssssssgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gssssssssssssssssssssssssssgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..gcccscccscccscccscccscccsccgk.",
    "..ggggggggggggggggggggggggggggk.",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................"
};

} // namespace

QIcon WindowIcon()
{
    return QIcon(QPixmap(kGliderIcon));
}
