// File, Save Board As...: saves the board that has the keyboard focus, or else the first board in
// view, as RLE or as a PNG picture (SaveBoard.cpp).

#include "app/window/Form1.h"

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "app/window/StackView.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Application.h"

TLivingBoard* TForm1::BoardToSave() const
{
    if (TLivingBoard* focused = TLivingBoard::Of(qobject_cast<const TCellDraw*>(focusWidget())))
        return focused;
    const auto [first, last] = ChunksInView(*ScrollBox1);
    for (int n = first; n <= last && n < static_cast<int>(BoardViews.size()); ++n)
        if (Document.Chunk(n).HasBoard() && BoardViews[static_cast<std::size_t>(n)]->width() > 0)
            return TLivingBoard::Of(BoardViews[static_cast<std::size_t>(n)]);
    return nullptr;
}

void TForm1::saveBoard1Click(QObject* /*Sender*/)
{
    if (TLivingBoard* board = BoardToSave())
        board->SaveAs();
    else
        Application.ShowMessage(QStringLiteral("There is no board in view to save."));
}
