#include "tools/render/DocumentJson.h"

#include "app/boards/LivingBoard.h"
#include "app/Globals.h"
#include "app/window/Form1.h"
#include "components/CellDraw.h"
#include "document/ChunkIdentity.h"
#include "document/Document.h"
#include "platform/Memo.h"
#include "platform/ScrollBox.h"
#include "tools/render/JsonWriter.h"
#include "tools/render/MatchesJson.h"

#include <algorithm>

namespace {

// Where the layout put a control in the scroll box's content: its widget geometry, unless the
// control lies deeper than a widget coordinate reaches, where the document's record holds it.
std::vector<TJsonMember> Place(const QWidget& control, const TPlace& place)
{
    if (place.Bottom() <= TScrollBox::kLargestWidget)
        return {{"left", control.x()}, {"top", control.y()}, {"width", control.width()}, {"height", control.height()}};
    return {{"left", place.Left},
            {"top", static_cast<long long>(place.Top)},
            {"width", place.Width},
            {"height", static_cast<long long>(place.Height)}};
}

// The verdict on the chunk's pattern chunk file as the Open recorded it; null when the file
// exists but could not be read (the Open has then failed on it).
TJsonValue Format(const TChunkRecord& record)
{
    switch (record.Format) {
    case TChunkFormat::Absent: return "absent";
    case TChunkFormat::Unreadable: return nullptr;
    case TChunkFormat::None: return "none";
    case TChunkFormat::Rle: return "rle";
    case TChunkFormat::Life105: return "life105";
    case TChunkFormat::Life106: return "life106";
    case TChunkFormat::Macrocell: return "macrocell";
    }
    return nullptr;
}

// The pattern's live cells (those of state 1), row by row, each row from the left, as the record
// holds them whole, also beyond the part of a very large board the view holds; none when the
// board could not be shown.
void LiveCells(TJsonWriter& json, const TChunkRecord& record)
{
    json.Array([&](TJsonWriter& live) {
        if (!record.BoardShown)
            return;
        record.Pattern.ForEachCell([&](const life::Cell& cell) {
            live.Array([&](TJsonWriter& json) {
                json.Integer(cell.X);
                json.Integer(cell.Y);
            });
        });
    });
}

// The cells of every state of a pattern of more than two states, as [x, y, state], in the order
// of LiveCells.
void StateCells(TJsonWriter& json, const TChunkRecord& record)
{
    json.Array([&](TJsonWriter& states) {
        if (!record.BoardShown)
            return;
        const auto put = [&](std::int32_t x, std::int32_t y, int state) {
            states.Array([&](TJsonWriter& json) {
                json.Integer(x);
                json.Integer(y);
                json.Integer(state);
            });
        };
        const std::vector<life::StateCell>& higher = record.Pattern.States;
        std::size_t next = 0;
        const auto before = [](const life::StateCell& a, const life::Cell& b) {
            return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
        };
        record.Pattern.ForEachCell([&](const life::Cell& cell) {
            for (; next < higher.size() && before(higher[next], cell); ++next)
                put(higher[next].X, higher[next].Y, higher[next].State);
            put(cell.X, cell.Y, 1);
        });
        for (; next < higher.size(); ++next)
            put(higher[next].X, higher[next].Y, higher[next].State);
    });
}

// The live cells of a board that has run, in the generation it shows, as LiveCells gives them.
void RunCells(TJsonWriter& json, const life::CellRows& cells)
{
    json.Array([&](TJsonWriter& live) {
        for (int row = 0; row < cells.Area.Height; ++row)
            for (int column = 0; column < cells.Area.Width; ++column)
                if (cells.At(column, row))
                    live.Array([&](TJsonWriter& cell) {
                        cell.Integer(column);
                        cell.Integer(row);
                    });
    });
}

// The cells of a board of more states that has run, in the generation it shows: those of
// `onlyState` as [x, y], or with 0 every cell not in state 0 as [x, y, state], in the order of
// LiveCells.
void RunStateCells(TJsonWriter& json, const life::StateRows& rows, int onlyState)
{
    json.Array([&](TJsonWriter& cells) {
        for (int row = 0; row < rows.Area.Height; ++row)
            for (int column = 0; column < rows.Area.Width; ++column)
                if (const int state = rows.At(column, row); state && (!onlyState || state == onlyState))
                    cells.Array([&](TJsonWriter& cell) {
                        cell.Integer(column);
                        cell.Integer(row);
                        if (!onlyState)
                            cell.Integer(state);
                    });
    });
}

// The rule as the board runs it, in its usual form, or as the collection writes it when it
// cannot be run.
QString RuleText(TLivingBoard& board)
{
    return QString::fromStdString(board.Rule().CanonicalText());
}

// What the pattern is, with the figures that apply to its kind.
void Identity(TJsonWriter& json, const life::Identity& identity)
{
    using life::PatternKind;
    const PatternKind kind = identity.Kind;
    const bool periodic = kind == PatternKind::StillLife || kind == PatternKind::Oscillator || kind == PatternKind::Spaceship
        || kind == PatternKind::Settles || kind == PatternKind::Gun || kind == PatternKind::Puffer;
    const bool moving = kind == PatternKind::Spaceship || kind == PatternKind::Puffer;
    std::vector<TJsonMember> members{{"kind", KindName(kind)}};
    if (periodic) {
        members.push_back({"period", static_cast<long long>(identity.Period)});
        members.push_back({"populationRange", [&](TJsonWriter& range) {
                               range.Array([&](TJsonWriter& bounds) {
                                   bounds.Integer(static_cast<long long>(identity.PopulationMin));
                                   bounds.Integer(static_cast<long long>(identity.PopulationMax));
                               });
                           }});
        members.push_back({"heat", identity.Heat});
    }
    if (moving) {
        members.push_back({"displacement", [&](TJsonWriter& displacement) {
                               displacement.Array([&](TJsonWriter& d) {
                                   d.Integer(identity.Dx);
                                   d.Integer(identity.Dy);
                               });
                           }});
        members.push_back({"speed", QString::fromStdString(identity.Speed)});
    }
    if (kind == PatternKind::Settles)
        members.push_back({"settlesAt", static_cast<long long>(identity.SettlesAt)});
    if (kind == PatternKind::Dies)
        members.push_back({"diesAt", static_cast<long long>(identity.DiesAt)});
    if (identity.Box.Width > 0)
        members.push_back({"boundingBox", [&](TJsonWriter& box) {
                               box.Object({{"x", identity.Box.Left},
                                           {"y", identity.Box.Top},
                                           {"width", static_cast<long long>(identity.Box.Width)},
                                           {"height", static_cast<long long>(identity.Box.Height)}});
                           }});
    json.Object(members);
}

// The most cells "viewLive" lists; past it, "viewPopulation" counts them.
constexpr std::uint64_t kMostViewCells = 1000000;

// What the stage of a board that has run shows: the part of the plane in view, at how many cells
// a pixel, and the live cells there, in the same cell coordinates as "live".
void View(std::vector<TJsonMember>& board, TLivingBoard& living)
{
    const TBoardCamera& camera = living.Camera();
    const life::Rect cells = camera.Cells();
    const TJsonValue perPixel = camera.CellsShift() > 0 ? TJsonValue(static_cast<long long>(camera.CellsPerPixelNumerator()))
                                                        : TJsonValue(1.0 / camera.PixelsPerCell());
    board.push_back({"view", [cells, perPixel](TJsonWriter& json) {
                         json.Object({{"x", cells.Left},
                                      {"y", cells.Top},
                                      {"width", static_cast<long long>(cells.Width)},
                                      {"height", static_cast<long long>(cells.Height)},
                                      {"cellsPerPixel", perPixel}});
                     }});
    const std::uint64_t count = living.CountCells(cells);
    if (count > kMostViewCells) {
        board.push_back({"viewPopulation", static_cast<long long>(count)});
        return;
    }
    board.push_back({"viewLive", [&living, cells](TJsonWriter& json) {
                         json.Array([&](TJsonWriter& live) {
                             living.ForEachCell(cells, [&live](std::int32_t x, std::int32_t y) {
                                 live.Array([&](TJsonWriter& cell) {
                                     cell.Integer(x);
                                     cell.Integer(y);
                                 });
                             });
                         });
                     }});
}

void Board(TJsonWriter& json, const TCellDraw& view, const TChunkRecord& record, bool run)
{
    std::vector<TJsonMember> board = Place(view, record.Board);
    board.push_back({"boardWidth", view.BoardWidth()});
    board.push_back({"boardHeight", view.BoardHeight()});
    board.push_back({"cellSize", view.CellSize()});
    TLivingBoard* living = run ? TLivingBoard::Of(&view) : nullptr;
    if (living) {
        // A board still at its first generation counts its whole pattern, every state, as Golly
        // does. The figures are the run's own, exact however large; a rule that is not run has no
        // engine.
        const TBoardRun* run = living->BoardRun();
        const bool started = run && run->Generation() != 0;
        board.push_back({"rule", RuleText(*living)});
        board.push_back({"engine", run && living->Rule().Runs() ? TJsonValue(BoardEngineName(run->Engine())) : nullptr});
        board.push_back({"generation", TJsonValue::Wide(run ? run->WideGeneration() : 0)});
        board.push_back({"population", TJsonValue::Wide(started ? run->WidePopulation() : record.Pattern.Population())});
    }
    const TBoardRun* ran = living && !living->AtStart() ? living->BoardRun() : nullptr;
    if (ran && ran->StateCount() > 2) {
        living->Settle();
        life::StateRows states;
        ran->ReadStates({0, 0, view.HeldColumns(), view.HeldRows()}, states);
        board.push_back({"live", [states](TJsonWriter& live) { RunStateCells(live, states, 1); }});
        board.push_back({"states", [states](TJsonWriter& json) { RunStateCells(json, states, 0); }});
    } else {
        if (ran)
            board.push_back({"live", [&](TJsonWriter& live) { RunCells(live, living->CellsInBoard()); }});
        else
            board.push_back({"live", [&](TJsonWriter& live) { LiveCells(live, record); }});
        if (record.Pattern.HighestState() > 1)
            board.push_back({"states", [&](TJsonWriter& states) { StateCells(states, record); }});
    }
    if (living && living->Staged())
        View(board, *living);
    if (record.Identity)
        board.push_back({"identity", [&](TJsonWriter& identity) { Identity(identity, *record.Identity); }});
    json.Object(board);
}

// Whether chunk `n` has both its views, and so a place in the JSON.
bool Listed(std::size_t n)
{
    return n < BoardViews.size() && n < MemoViews.size() && BoardViews[n] && MemoViews[n];
}

// The chunks the JSON lists: those whose views were made, which after an Open that failed or
// was stopped part-way are fewer than the split made.
int ListedChunks()
{
    int listed = 0;
    for (std::size_t n = 1; n < std::min(BoardViews.size(), MemoViews.size()); ++n)
        listed += Listed(n);
    return listed;
}

void Chunks(TJsonWriter& json, bool run)
{
    json.Array([run](TJsonWriter& chunks) {
        const std::size_t made = std::min(BoardViews.size(), MemoViews.size());
        for (std::size_t n = 1; n < made; ++n) {
            if (!Listed(n))
                continue;
            const TMemo* memo = MemoViews[n];
            const TCellDraw* view = BoardViews[n];
            const TChunkRecord& record = Document.Chunk(static_cast<int>(n));
            std::vector<TJsonMember> prose = Place(*memo, record.Prose);
            prose.push_back({"lineCount", memo->LineCount()});
            std::vector<TJsonMember> chunk{{"number", static_cast<int>(n)},
                                           {"prose", [&](TJsonWriter& json) { json.Object(prose); }},
                                           {"format", Format(record)},
                                           {"board", [&](TJsonWriter& json) { Board(json, *view, record, run); }}};
            const TMemo* text = n < PatternTextViews.size() ? PatternTextViews[n] : nullptr;
            if (text && record.PatternText) {
                std::vector<TJsonMember> box = Place(*text, *record.PatternText);
                box.push_back({"lineCount", text->LineCount()});
                chunk.push_back({"patternText", [box](TJsonWriter& json) { json.Object(box); }});
            }
            chunks.Object(chunk);
        }
    });
}

} // namespace

void WriteDocumentJson(TJsonWriter& json, const TForm1& form, const std::optional<QString>& error, bool run,
                       const TTextMatch* find)
{
    std::vector<TJsonMember> members{
        {"window", [&](TJsonWriter& json) { json.Object({{"width", form.Width()}, {"height", form.Height()}}); }},
        {"scrollBox",
         [&](TJsonWriter& json) {
             json.Object({{"width", form.ScrollBox1->width()}, {"height", form.ScrollBox1->height()}});
         }},
        {"chunkCount", ListedChunks()},
        {"closeEnabled", form.close1->isEnabled()},
        {"error", error ? TJsonValue(*error) : TJsonValue(nullptr)},
        {"chunks", [run](TJsonWriter& json) { Chunks(json, run); }},
    };
    if (find)
        members.push_back({"matches", [find](TJsonWriter& json) { WriteMatches(json, *find); }});
    json.Object(members);
}
