#include "tools/render/RunBoards.h"

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "app/window/Form1.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "life/QuadUniverse.h"

#include <QSignalBlocker>

#include <algorithm>
#include <exception>

namespace {

using TClock = std::chrono::steady_clock;

// A board runs in slices of generations, so that the deadline and the progress are looked at
// between them: a slice grows while it takes less than kShortSlice and shrinks while it takes
// more than kLongSlice, whatever one generation of the board costs.
constexpr auto kShortSlice = std::chrono::milliseconds(20);
constexpr auto kLongSlice = std::chrono::milliseconds(200);
constexpr std::uint64_t kLongestSlice = std::uint64_t{1} << 40;

// Runs the board up to `generations`; false when the deadline stopped it first. The engine is
// chosen once for the whole count, as one step of it would choose, and kept for every slice.
bool RunBoard(TLivingBoard& board, int chunk, int chunks, std::uint64_t generations,
              const std::optional<TClock::time_point>& deadline, const TRunProgress& progress)
{
    if (const TBoardRun* run = board.BoardRun())
        board.ForceEngine(run->EngineFor(generations));
    std::uint64_t slice = 1;
    for (std::uint64_t done = 0; done < generations;) {
        if (deadline && TClock::now() >= *deadline) {
            board.Advance(0);
            return false;
        }
        const std::uint64_t step = std::min(slice, generations - done);
        const TClock::time_point start = TClock::now();
        board.Advance(step, done + step == generations);
        done += step;
        const TClock::duration took = TClock::now() - start;
        if (took < kShortSlice && slice < kLongestSlice)
            slice *= 2;
        else if (took > kLongSlice && slice > 1)
            slice /= 2;
        if (progress)
            progress(chunk, chunks, done, generations);
    }
    return true;
}

// Why the quadtree does not run a board's rule, and where the board ran instead, for the note;
// empty when the quadtree runs it.
std::string NotOnTheQuadtree(const TBoardRule& rule)
{
    const std::string runs = "the quadtree runs two-state rules of the eight nearest cells on the unbounded plane "
                             "without birth on no neighbours, not the rule " + rule.CanonicalText();
    if (rule.States)
        return runs + ", which is of the states' engine; it ran there";
    if (rule.Rule && !life::QuadUniverse::Runs(*rule.Rule))
        return runs + "; it ran on the tiles";
    return {};
}

} // namespace

TBoardsRun RunBoards(std::uint64_t generations, std::optional<TClock::time_point> deadline, const TRunProgress& progress,
                     std::optional<life::Engine> engine)
{
    TBoardsRun run;
    const int chunks = BoardViews.empty() ? 0 : static_cast<int>(BoardViews.size()) - 1;
    int firstNotRun = 0;
    int lastNotRun = 0;
    for (int n = 1; n <= chunks; ++n) {
        TLivingBoard* board = TLivingBoard::Of(BoardViews[static_cast<std::size_t>(n)]);
        if (!board)
            continue;
        const std::string chunk = "chunk " + std::to_string(n) + ": ";
        // The stages are laid out together once every board has run.
        const QSignalBlocker quiet(board);
        try {
            const TBoardRule& rule = board->Rule();
            board->ForceEngine(engine);
            // A board at its start still gives its population; one whose rule cannot run stays
            // there, and so do the boards after the deadline.
            board->Advance(0);
            if (!rule.Runs()) {
                run.Stopped.push_back(chunk + rule.Problem);
            } else if (run.TimedOut) {
                if (Document.Chunk(n).HasBoard()) {
                    firstNotRun = firstNotRun ? firstNotRun : n;
                    lastNotRun = n;
                }
            } else {
                if (const std::string note = NotOnTheQuadtree(rule);
                    engine == life::Engine::Quadtree && !note.empty() && Document.Chunk(n).HasBoard())
                    run.OtherEngine.push_back(chunk + note);
                if (!RunBoard(*board, n, chunks, generations, deadline, progress)) {
                    run.TimedOut = true;
                    run.TimeLimitNote = chunk + "the time limit stopped it at generation " +
                                        std::to_string(board->Generation()) + " of " + std::to_string(generations);
                }
            }
        } catch (const std::exception& error) {
            run.Stopped.push_back(chunk + error.what());
        }
    }
    if (firstNotRun)
        run.TimeLimitNote += "; the boards of chunks " + std::to_string(firstNotRun) + " to " + std::to_string(lastNotRun) +
                             " were not run and show their start";
    if (Form1)
        Form1->LayOutKeepingPlace();
    return run;
}
