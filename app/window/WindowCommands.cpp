// The window's commands: the table of its menus' items and its keys.

#include "app/window/Form1.h"

namespace {

QKeySequence Ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}

} // namespace

const std::vector<TWindowCommand>& WindowCommands()
{
    using K = QKeySequence;
    static const std::vector<TWindowCommand> commands = {
        {&TForm1::File1, &TForm1::open1, QStringLiteral("&Open"), K::Open, {Ctrl(Qt::Key_O)}, {}, &TForm1::open1Click},
        {&TForm1::File1, &TForm1::saveBoard1, QStringLiteral("Save &Board As..."), K::SaveAs,
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, {}, &TForm1::saveBoard1Click},
        {&TForm1::File1, &TForm1::close1, QStringLiteral("&Close"), K::Close, {Ctrl(Qt::Key_W)}, {}, &TForm1::close1Click, true},
        {&TForm1::File1, &TForm1::Exit1, QStringLiteral("E&xit"), K::Quit, {Ctrl(Qt::Key_Q)}, {}, &TForm1::Exit1Click, true},
        {&TForm1::Edit1, &TForm1::find1, QStringLiteral("&Find..."), K::Find, {Ctrl(Qt::Key_F)}, {}, &TForm1::find1Click},
        {&TForm1::Edit1, &TForm1::findNext1, QStringLiteral("Find &Next"), K::FindNext, {QKeySequence(Qt::Key_F3)}, {},
         &TForm1::findNext1Click},
        {&TForm1::Edit1, &TForm1::findPrevious1, QStringLiteral("Find &Previous"), K::FindPrevious,
         {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, {}, &TForm1::findPrevious1Click},
        {&TForm1::Edit1, &TForm1::goToBoard1, QStringLiteral("&Go to Board..."), K::UnknownKey, {}, {Ctrl(Qt::Key_G)},
         &TForm1::goToBoard1Click, true},
        // Ctrl+= as well as Ctrl++: the key that carries + without Shift on most keyboards.
        {&TForm1::View1, &TForm1::zoomIn1, QStringLiteral("Zoom &In"), K::ZoomIn, {Ctrl(Qt::Key_Plus)},
         {Ctrl(Qt::Key_Equal), Ctrl(Qt::Key_Plus)}, &TForm1::zoomIn1Click},
        {&TForm1::View1, &TForm1::zoomOut1, QStringLiteral("Zoom &Out"), K::ZoomOut, {Ctrl(Qt::Key_Minus)}, {},
         &TForm1::zoomOut1Click},
        {&TForm1::View1, &TForm1::actualSize1, QStringLiteral("&Actual Size"), K::UnknownKey, {Ctrl(Qt::Key_0)}, {},
         &TForm1::actualSize1Click},
        {&TForm1::View1, &TForm1::patternCaptions1, QStringLiteral("Pattern &Captions"), K::UnknownKey, {}, {},
         &TForm1::patternCaptions1Click, true, true},
        // The arrows of the keypad step as well as the others.
        {nullptr, &TForm1::nextBoard1, QStringLiteral("Next Board"), K::UnknownKey, {},
         {Ctrl(Qt::Key_Down), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Down)}, &TForm1::nextBoard1Click},
        {nullptr, &TForm1::previousBoard1, QStringLiteral("Previous Board"), K::UnknownKey, {},
         {Ctrl(Qt::Key_Up), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Up)}, &TForm1::previousBoard1Click},
        {&TForm1::Help1, &TForm1::keys1, QStringLiteral("&Keys"), K::HelpContents, {QKeySequence(Qt::Key_F1)}, {},
         &TForm1::keys1Click},
        {&TForm1::Help1, &TForm1::about1, QStringLiteral("&About Gridscribe"), K::UnknownKey, {}, {}, &TForm1::about1Click},
    };
    return commands;
}

QList<QKeySequence> KeysOf(const TWindowCommand& command)
{
    QList<QKeySequence> named;
    for (const TWindowCommand& other : WindowCommands())
        if (&other != &command)
            named << other.Usual << other.Also;
    QList<QKeySequence> keys;
    for (const QKeySequence& key : QKeySequence::keyBindings(command.Standard))
        if (!named.contains(key))
            keys.append(key);
    if (keys.isEmpty())
        keys = command.Usual;
    for (const QKeySequence& key : command.Also)
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

QString PlainCaption(QString caption)
{
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption;
}
