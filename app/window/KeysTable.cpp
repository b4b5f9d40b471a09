#include "app/window/KeysTable.h"

#include "app/boards/BoardCommands.h"
#include "app/find/FindBar.h"
#include "app/window/Form1.h"
#include "platform/ScrollBox.h"

#include <QAction>

namespace {

QString KeyText(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

// Adds a row, or the keys to the group's row that does the same.
void Add(std::vector<TKeyRow>& rows, const QString& group, const QString& keys, const QString& what)
{
    for (TKeyRow& row : rows)
        if (row.Group == group && row.What == what) {
            row.Keys += QStringLiteral(", ") + keys;
            return;
        }
    rows.push_back({group, keys, what});
}

} // namespace

std::vector<TKeyRow> KeyRows(const TForm1& form)
{
    std::vector<TKeyRow> rows;
    const QString window = QStringLiteral("Window");
    for (const TWindowCommand& command : WindowCommands()) {
        const QAction* action = form.*command.Action;
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys.append(KeyText(key));
        if (keys.isEmpty())
            continue;
        const QString menu = command.Menu ? PlainCaption((form.*command.Menu)->title()) + QStringLiteral(", ") : QString();
        Add(rows, window, keys.join(QStringLiteral(", ")), menu + PlainCaption(action->text()));
    }

    const QString document = QStringLiteral("Document");
    for (const TScrollKey& key : TScrollBox::Keys()) {
        QString keys = KeyText(QKeySequence(key.Key));
        if (key.Modifiers == TScrollKey::AlsoWithCtrl)
            keys += QStringLiteral(" (also with Ctrl)");
        Add(rows, document, keys, key.What);
    }

    const QString findBar = QStringLiteral("Find bar");
    for (const TFindKey& key : TFindBar::Keys())
        Add(rows, findBar, KeyText(QKeySequence(key.Key)), key.What);

    const QString board = QStringLiteral("Board, while it has the focus");
    for (const TBoardCommand& command : BoardCommands()) {
        QStringList keys;
        for (const QKeyCombination combination : command.Keys)
            keys.append(KeyText(QKeySequence(combination)));
        QString what = PlainCaption(command.Caption);
        if (!command.RunningCaption.isEmpty())
            what += QStringLiteral(" / ") + PlainCaption(command.RunningCaption);
        Add(rows, board, keys.join(QStringLiteral(", ")), what);
    }
    return rows;
}
