#include "tools/render/RunBoards.h"

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "app/window/Form1.h"
#include "components/CellDraw.h"

#include <QSignalBlocker>

#include <exception>

std::vector<std::string> RunBoards(std::uint64_t generations)
{
    std::vector<std::string> stopped;
    for (std::size_t n = 1; n < BoardViews.size(); ++n) {
        TLivingBoard* board = TLivingBoard::Of(BoardViews[n]);
        if (!board)
            continue;
        const std::string chunk = "chunk " + std::to_string(n) + ": ";
        // The stages are laid out together once every board has run.
        const QSignalBlocker quiet(board);
        try {
            const TBoardRule& rule = board->Rule();
            // A board whose rule cannot run stays at its start, which still gives its population.
            board->Advance(rule.Rule ? generations : 0);
            if (!rule.Rule)
                stopped.push_back(chunk + rule.Problem);
        } catch (const std::exception& error) {
            stopped.push_back(chunk + error.what());
        }
    }
    if (Form1)
        Form1->LayOutKeepingPlace();
    return stopped;
}
