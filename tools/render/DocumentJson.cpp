#include "tools/render/DocumentJson.h"

#include "app/Document.h"
#include "app/Form1.h"
#include "app/Globals.h"
#include "components/CellDraw.h"
#include "platform/Memo.h"

#include <QJsonArray>

#include <algorithm>

namespace {

QJsonObject Place(const QWidget& control)
{
    return {{"left", control.x()}, {"top", control.y()}, {"width", control.width()}, {"height", control.height()}};
}

// The verdict on the chunk's pattern chunk file as the Open recorded it; null when the file
// exists but could not be read (the Open has then failed on it).
QJsonValue Format(const TChunkRecord& record)
{
    switch (record.Format) {
    case TChunkFormat::Absent: return "absent";
    case TChunkFormat::Unreadable: return QJsonValue::Null;
    case TChunkFormat::None: return "none";
    case TChunkFormat::Rle: return "rle";
    case TChunkFormat::Life105: return "life105";
    }
    return QJsonValue::Null;
}

// The cells holding a value other than 0, row by row, each row from the left, in the part of the
// board that the view holds; outside it every cell stays 0.
QJsonArray LiveCells(const TCellDraw& view, const TChunkRecord& record)
{
    QJsonArray live;
    for (int row = 0; row < record.HeldRows; ++row)
        for (int column = 0; column < record.HeldColumns; ++column)
            if (view.Cell(column, row) != 0)
                live.append(QJsonArray{column, row});
    return live;
}

QJsonObject Board(const TCellDraw& view, const TChunkRecord& record)
{
    QJsonObject board = Place(view);
    board["boardWidth"] = view.BoardWidth();
    board["boardHeight"] = view.BoardHeight();
    board["cellSize"] = view.CellSize();
    board["live"] = LiveCells(view, record);
    return board;
}

} // namespace

QJsonObject DocumentJson(const TForm1& form, const std::optional<QString>& error)
{
    QJsonArray chunks;
    const std::size_t made = std::min(BoardViews.size(), MemoViews.size());
    for (std::size_t n = 1; n < made; ++n) {
        const TMemo* memo = MemoViews[n];
        const TCellDraw* view = BoardViews[n];
        if (!memo || !view)
            continue;
        QJsonObject prose = Place(*memo);
        prose["lineCount"] = memo->LineCount();
        const TChunkRecord& record = Document.Chunk(static_cast<int>(n));
        chunks.append(QJsonObject{{"number", static_cast<int>(n)},
                                  {"prose", prose},
                                  {"format", Format(record)},
                                  {"board", Board(*view, record)}});
    }
    return {
        {"window", QJsonObject{{"width", form.Width()}, {"height", form.Height()}}},
        {"scrollBox", QJsonObject{{"width", form.ScrollBox1->width()}, {"height", form.ScrollBox1->height()}}},
        {"chunkCount", ChunkCount},
        {"closeEnabled", form.close1->isEnabled()},
        {"error", error ? QJsonValue(*error) : QJsonValue(QJsonValue::Null)},
        {"chunks", chunks},
    };
}
