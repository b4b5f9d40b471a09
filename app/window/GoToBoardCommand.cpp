// Edit, Go to Board... (Ctrl+G): a board by its chunk's number or by the name its pattern's "#N"
// line gives, brought to the top of the view with the keyboard focus.

#include "app/window/Form1.h"

#include "app/Globals.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "document/PatternNotes.h"
#include "platform/Application.h"

#include <QInputDialog>

namespace {

// The chunk of the board named `name`: the first whose name is it, whatever the case, or else the
// first whose name holds it; 0 for none.
int BoardNamed(const QString& name)
{
    int holding = 0;
    for (int n = 1; n <= Document.Made(); ++n) {
        const TChunkRecord& record = Document.Chunk(n);
        if (!record.HasBoard())
            continue;
        const QString found = FindPatternNotes(record.ProseText, record.Format).Name;
        if (found.compare(name, Qt::CaseInsensitive) == 0)
            return n;
        if (holding == 0 && found.contains(name, Qt::CaseInsensitive))
            holding = n;
    }
    return holding;
}

} // namespace

void TForm1::goToBoard1Click(QObject* /*Sender*/)
{
    bool chosen = false;
    const QString answer = QInputDialog::getText(this, QStringLiteral("Go to Board"),
                                                 QStringLiteral("Board (the chunk's number, or the pattern's name):"),
                                                 QLineEdit::Normal, QString(), &chosen);
    if (chosen && !answer.trimmed().isEmpty())
        GoToBoard(answer);
}

bool TForm1::GoToBoard(const QString& answer)
{
    const QString wanted = answer.trimmed();
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    const int n = isNumber ? number : BoardNamed(wanted);
    const bool shown = n >= 1 && n <= Document.Made() && n < static_cast<int>(BoardViews.size())
                       && BoardViews[static_cast<std::size_t>(n)]->width() > 0;
    if (!shown) {
        Application.ShowMessage(isNumber ? QStringLiteral("Chunk %1 has no board to go to.").arg(number)
                                         : QStringLiteral("No board is named \"%1\".").arg(wanted));
        return false;
    }
    const TChunkRecord& record = Document.Chunk(n);
    ScrollIntoView(*ScrollBox1, n,
                   {record.Board.Left - record.Prose.Left, record.Board.Top - record.Prose.Top, record.Board.Width,
                    record.Board.Height},
                   TViewPlace::Top);
    BoardViews[static_cast<std::size_t>(n)]->setFocus(Qt::OtherFocusReason);
    return true;
}
