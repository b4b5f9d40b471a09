// Saving a board as it is shown: as RLE, headed by the pattern's notes and carrying its rule, or
// as a PNG picture of the board; and the notes themselves, from the chunk's prose.

#include "app/boards/LivingBoard.h"

#include "components/CellDraw.h"
#include "document/Document.h"
#include "platform/EInOutError.h"
#include "platform/SaveDialog.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The most pixels a saved picture may have, as for the exporter's: 8192 x 8192.
constexpr qint64 kMostPixels = qint64{8192} * 8192;

bool IsPng(const std::string& fileName)
{
    return QFileInfo(QFile::decodeName(fileName.c_str())).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
}

} // namespace

TPatternNotes TLivingBoard::Notes()
{
    const TChunkRecord& record = Document.Chunk(FNumber);
    return FindPatternNotes(record.ProseText, record.Format);
}

std::string TLivingBoard::RleWithNotes()
{
    return Notes().RleLines() + Rle();
}

QImage TLivingBoard::Picture() const
{
    if (qint64{FView->width()} * FView->height() > kMostPixels)
        throw EInOutError("The board is too large for one picture: " + std::to_string(FView->width()) + " x "
                          + std::to_string(FView->height()) + " pixels, of at most 8192 x 8192.");
    QImage image(FView->size(), QImage::Format_RGB32);
    if (image.isNull())
        throw EInOutError("There is not enough memory for a picture of the board.");
    FView->render(&image);
    return image;
}

// The file is written whole or not at all: a failed save leaves an earlier file of that name as
// it was.
void TLivingBoard::Save(const std::string& fileName)
{
    QByteArray bytes;
    if (IsPng(fileName)) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Picture().save(&buffer, "PNG");
    } else {
        bytes = QByteArray::fromStdString(RleWithNotes());
    }
    QSaveFile file(QFile::decodeName(fileName.c_str()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EInOutError("Cannot save the board as '" + fileName + "': " + file.errorString().toStdString());
}

void TLivingBoard::SaveAs()
{
    TSaveDialog dialog(FView->window());
    dialog.SetFilters({QStringLiteral("RLE pattern (*.rle)"), QStringLiteral("PNG picture of the board (*.png)")});
    const QString name = Notes().Name;
    dialog.SetSuggestedName((name.isEmpty() ? QStringLiteral("board %1").arg(FNumber) : name) + QStringLiteral(".rle"));
    if (dialog.Execute())
        Save(dialog.FileName());
}
