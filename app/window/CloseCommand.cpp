#include "app/window/Form1.h"

#include "app/boards/BoardIdentifier.h"
#include "app/boards/LivingBoard.h"
#include "app/find/DocumentFind.h"
#include "app/Globals.h"
#include "app/window/EmptyingStatus.h"
#include "app/window/ViewsGoing.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/Application.h"
#include "platform/Memo.h"

#include <optional>
#include <utility>
#include <vector>

void TForm1::close1Click(QObject* /*Sender*/)
{
    // Nothing is identified, and no board steps or hears of the document again, while the views go.
    FIdentifier->Stop();
    CutEveryBoardOff();
    FFind->Forget();
    StopReflow();
    // The scroll box forgets the stack before its controls go.
    ScrollBox1->Clear();
    // Every view the arrays hold goes, however many that is: after an Open that failed
    // part-way they hold fewer chunks than ChunkCount, or none. They go from the event loop, a
    // slice at a time, each board with its view. Only the pointers are read here: a widget
    // read is a miss of the cache, and there are hundreds of thousands of them.
    std::vector<QWidget*> going;
    going.reserve(BoardViews.size() + MemoViews.size() + PatternTextViews.size());
    for (TCellDraw* view : BoardViews)
        if (view)
            going.push_back(view);
    for (const std::vector<TMemo*>* memos : {&MemoViews, &PatternTextViews})
        for (TMemo* memo : *memos)
            if (memo)
                going.push_back(memo);
    // The document's records go with them.
    const std::optional<TFileIdentity> collection = Document.Identity;
    FViewsGoing->Add(std::move(going), std::exchange(Document, TDocument()));
    // The folder empties in the background, and the window is free at once. The open collection
    // stays, should the delete meet it there by another way in; whatever else stays is said.
    FEmptying->Start(collection, true);
    ForgetDocument();
    close1->setEnabled(false);
    setWindowTitle(kCaption);
    // The next document's boards are made at actual size.
    FZoomedCellSize = kActualCellSize;
    FBoardCells.clear();
}
