// Fuzzes the format detection with every pattern reader and the transfer onto a real board view,
// as the Open command drives them: a new TCellDraw, sized 0 by 0 from outside, in BoardViews[1],
// then LoadPattern on a real pattern chunk file whose bytes are the input, once for each way the
// split may have taken its lines (as the classifier judged them, as headed RLE, as Life 1.06, as
// macrocell). Checked every time:
// - DetectPatternFormat gives the verdict of the detection rule written out plainly;
// - without a verdict the view is untouched: its 320 x 240 board, 0 by 0, no live cell;
// - with one, the record holds exactly the plain decoder's figures and cells of every state
//   (unless the plain decoder gave up on a pattern of too many cells, or the reader found it too
//   large to hold), the board is the figures + 2 (no figure is ever negative), the cells the view
//   holds are exactly the record's inside it, and the view is as large as the part of the board
//   it holds.

#include "FuzzSupport.h"
#include "platform/Application.h"
#include "support/LineModel.h"
#include "support/PatternModel.h"

#include "app/Globals.h"
#include "app/window/TransferGrid.h"
#include "components/CellDraw.h"
#include "document/Document.h"
#include "document/LoadPattern.h"

#include <QApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The view holds at most 32,767 pixels on a side; within that, a board too large for the view's
// memory budget is cut to a top-left part.
constexpr int kCellSize = 7;
constexpr std::int64_t kSide = kLargestPaintedSide / kCellSize;

// A view's first changed cell gives it all the cells of the part it holds, and checking them
// here visits them all: boards of millions of cells (from large run counts) take most of a
// second each under the sanitizers. They are left to the unit tests and the bad-collection
// table, so that the fuzzer keeps its pace.
constexpr std::int64_t kMaxHeldCells = 250'000;

std::int64_t HeldCells(std::int64_t width, std::int64_t height)
{
    return std::min(width, kSide) * std::min(height, kSide);
}

void CheckViewSize(const TCellDraw& view)
{
    FUZZ_CHECK(view.CellSize() == kCellSize);
    FUZZ_CHECK(view.width() % kCellSize == 0 && view.height() % kCellSize == 0);
    const std::int64_t columns = view.width() / kCellSize;
    const std::int64_t rows = view.height() / kCellSize;
    FUZZ_CHECK(columns == view.HeldColumns() && rows == view.HeldRows());
    FUZZ_CHECK(columns <= std::min<std::int64_t>(view.BoardWidth(), kSide));
    FUZZ_CHECK(rows <= std::min<std::int64_t>(view.BoardHeight(), kSide));
    if (HeldCells(view.BoardWidth(), view.BoardHeight()) <= 1'000'000)   // far below any budget: the whole board
        FUZZ_CHECK(columns == std::min<std::int64_t>(view.BoardWidth(), kSide)
                   && rows == std::min<std::int64_t>(view.BoardHeight(), kSide));
}

TModelPattern Expected(TPatternRun run, TPatternFormat verdict, const std::vector<std::string>& lines)
{
    switch (run) {
    case TPatternRun::HeadedRle: return ModelRle(lines, true);
    case TPatternRun::Life106: return ModelLife106(lines);
    case TPatternRun::Macrocell: return ModelMacrocell(lines);
    case TPatternRun::Classified: break;
    }
    return verdict == TPatternFormat::Rle       ? ModelRle(lines)
           : verdict == TPatternFormat::Life105 ? ModelLife105(lines)
                                                : TModelPattern{};
}

void CheckRun(TPatternRun run, TPatternFormat verdict, const std::string& path, const std::vector<std::string>& lines)
{
    const TModelPattern expected = Expected(run, verdict, lines);
    FUZZ_CHECK(expected.Height >= 0 && expected.Width >= 0);
    Document = TDocument();
    Document.Runs = {TPatternRun::Classified, run};
    try {
        LoadPattern(path, 1);
    } catch (const TPatternTooLarge&) {
        // Only a macrocell pattern, or a long run of a state above 1 (held cell by cell), can be
        // too large for its few bytes.
        FUZZ_CHECK(run == TPatternRun::Macrocell || (run == TPatternRun::HeadedRle && expected.TooMany));
        return;
    }
    const TChunkRecord& record = Document.Chunk(1);
    FUZZ_CHECK(record.HasBoard() == (run != TPatternRun::Classified || verdict != TPatternFormat::None));
    if (record.HasBoard()) {
        FUZZ_CHECK(record.Pattern.Figures.Height == std::min(expected.Height, kModelMaxInteger));
        FUZZ_CHECK(record.Pattern.Figures.Width == std::min(expected.Width, kModelMaxInteger));
        if (!expected.TooMany)
            FUZZ_CHECK(ModelCellsOf(record.Pattern) == expected.Cells);
        if (run == TPatternRun::Macrocell)
            FUZZ_CHECK(record.Pattern.RuleText == expected.Rule);
    }
    if (HeldCells(expected.Width + 2, expected.Height + 2) > kMaxHeldCells)
        return;

    TCellDraw view;
    view.resize(0, 0);
    BoardViews = {nullptr, &view};
    if (record.HasBoard())
        TransferGrid(view, record.Pattern);
    BoardViews.clear();

    if (!record.HasBoard()) {
        FUZZ_CHECK(view.BoardWidth() == 320 && view.BoardHeight() == 240);
        FUZZ_CHECK(view.width() == 0 && view.height() == 0);
        FUZZ_CHECK(view.Cell(1, 1) == 0);
        return;
    }
    FUZZ_CHECK(view.BoardHeight() == std::min(expected.Height + 2, kModelMaxInteger));
    FUZZ_CHECK(view.BoardWidth() == std::min(expected.Width + 2, kModelMaxInteger));
    CheckViewSize(view);

    // The view holds exactly the record's cells inside the part it holds, and no cell of the
    // record lies outside the board.
    const life::Rect bounds = record.Pattern.Live.Bounds();
    if (!record.Pattern.Live.Empty())
        FUZZ_CHECK(bounds.Left >= 1 && bounds.Top >= 1 && bounds.Left + bounds.Width <= view.BoardWidth()
                   && bounds.Top + bounds.Height <= view.BoardHeight());
    std::size_t inside = 0;
    record.Pattern.Live.ForEachCellIn({0, 0, view.HeldColumns(), view.HeldRows()}, [&](const life::Cell& cell) {
        FUZZ_CHECK(view.Cell(cell.X, cell.Y) == 1);
        ++inside;
    });
    for (const life::StateCell& cell : record.Pattern.States) {
        FUZZ_CHECK(cell.X >= 1 && cell.Y >= 1 && cell.X < view.BoardWidth() && cell.Y < view.BoardHeight());
        if (cell.X < view.HeldColumns() && cell.Y < view.HeldRows()) {
            FUZZ_CHECK(view.Cell(cell.X, cell.Y) == cell.State);
            ++inside;
        }
    }
    std::size_t shown = 0;
    for (int x = 0; x < view.HeldColumns(); ++x)
        for (int y = 0; y < view.HeldRows(); ++y)
            shown += view.Cell(x, y) != 0;
    FUZZ_CHECK(shown == inside);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetQtEnvironment(TScreen::Offscreen);
    static QApplication app(*argc, *argv);
    AppDir = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::string path = FuzzFolder() + "/1.lif";
    WriteFuzzFile(path, bytes);

    const std::vector<std::string> lines = ModelLines(bytes);
    const TPatternFormat verdict = ModelVerdict(lines);
    FUZZ_CHECK(DetectPatternFormat(path) == verdict);
    for (const TPatternRun run :
         {TPatternRun::Classified, TPatternRun::HeadedRle, TPatternRun::Life106, TPatternRun::Macrocell})
        CheckRun(run, verdict, path, lines);
    Document = TDocument();
    return 0;
}
