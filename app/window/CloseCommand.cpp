#include "app/window/Form1.h"

#include "app/boards/BoardIdentifier.h"
#include "app/boards/LivingBoard.h"
#include "app/find/DocumentFind.h"
#include "app/Globals.h"
#include "app/window/EmptyingStatus.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Application.h"
#include "platform/Memo.h"

void TForm1::close1Click(QObject* /*Sender*/)
{
    // Nothing is identified and no board steps while the views go.
    FIdentifier->Stop();
    StopEveryBoard();
    FFind->Forget();
    StopReflow();
    // The scroll box forgets the stack before its controls go.
    ScrollBox1->Clear();
    // Every view the arrays hold goes, however many that is: after an Open that failed
    // part-way they hold fewer chunks than ChunkCount, or none.
    const std::size_t held = std::max(BoardViews.size(), MemoViews.size());
    for (std::size_t n = 1; n < held; ++n) {
        if (n < BoardViews.size())
            delete BoardViews[n];
        if (n < MemoViews.size())
            delete MemoViews[n];
    }
    for (TMemo* text : PatternTextViews)
        delete text;
    // The folder empties in the background, and the window is free at once. The open collection
    // stays, should the delete meet it there by another way in; whatever else stays is said.
    FEmptying->Start(Document.Identity, true);
    ForgetDocument();
    close1->setEnabled(false);
    setWindowTitle(kCaption);
    // The next document's boards are made at actual size.
    FZoomedCellSize = kActualCellSize;
}
