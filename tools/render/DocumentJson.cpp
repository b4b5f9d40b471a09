#include "tools/render/DocumentJson.h"

#include "app/Form1.h"
#include "app/Globals.h"
#include "app/PatternReaders.h"
#include "components/CellDraw.h"
#include "platform/EInOutError.h"
#include "platform/FileSystem.h"
#include "platform/Memo.h"

#include <QJsonArray>

#include <algorithm>

namespace {

QJsonObject Place(const QWidget& control)
{
    return {{"left", control.x()}, {"top", control.y()}, {"width", control.width()}, {"height", control.height()}};
}

// The verdict of the format detection for the chunk's pattern chunk file, "absent" when there is
// none; null when the file exists but cannot be read (the Open command has then failed on it too).
QJsonValue Format(int number)
{
    const std::string fileName = ChunkFileName(number, ".lif");
    if (!FileExists(fileName))
        return "absent";
    try {
        switch (DetectPatternFormat(fileName)) {
        case TPatternFormat::Rle: return "rle";
        case TPatternFormat::Life105: return "life105";
        case TPatternFormat::None: return "none";
        }
    } catch (const EInOutError&) {
    }
    return QJsonValue::Null;
}

// The cells holding a value other than 0, row by row, each row from the left. They are looked
// for in the part of the board that the view shows, its pixel size over CellSize: that is the
// part it holds, all of the board unless the board is too large to draw, and outside it every
// cell stays 0. (A view that no reader sized keeps its new board but shows 0 x 0 pixels; no
// cell of it was ever set.)
QJsonArray LiveCells(const TCellDraw& view)
{
    const int columns = view.width() / view.CellSize();
    const int rows = view.height() / view.CellSize();
    QJsonArray live;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (view.Cell(column, row) != 0)
                live.append(QJsonArray{column, row});
    return live;
}

QJsonObject Board(const TCellDraw& view)
{
    QJsonObject board = Place(view);
    board["boardWidth"] = view.BoardWidth();
    board["boardHeight"] = view.BoardHeight();
    board["cellSize"] = view.CellSize();
    board["live"] = LiveCells(view);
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
        const int number = static_cast<int>(n);
        chunks.append(QJsonObject{
            {"number", number}, {"prose", prose}, {"format", Format(number)}, {"board", Board(*view)}});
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
