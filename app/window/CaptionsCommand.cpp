// View, Pattern Captions: a line under every board that says what its pattern is. The layout
// leaves the line's rows under each board (PlaceBoard); the captions themselves are no widgets
// but are painted on the scroll box's content, those in the rows being painted only, so that a
// long document costs nothing more per board than the record's answer and its flag.

#include "app/window/Form1.h"

#include "app/boards/BoardIdentifier.h"
#include "app/boards/BoardTitle.h"
#include "app/window/Settings.h"
#include "app/window/StackMeasures.h"
#include "app/window/StackView.h"
#include "document/Document.h"

#include <QPainter>

#include <algorithm>

namespace {

const QString kCaptionsKey = QStringLiteral("PatternCaptions");

// The parts of a caption run on as one line.
const QString kCaptionJoin = QStringLiteral(" \u2014 ");

// The rows of chunk `number`'s caption line, first and one past the last.
std::pair<std::int64_t, std::int64_t> CaptionRows(const TChunkRecord& record)
{
    return {record.Board.Bottom(), record.Board.Bottom() + kCaptionHeight};
}

} // namespace

void TForm1::SetUpCaptions()
{
    // An answer that comes shows in its caption at once.
    connect(FIdentifier, &TBoardIdentifier::Identified, this, [this](int number) {
        if (!FPatternCaptions || number < 1 || number > Document.Made())
            return;
        const auto [top, bottom] = CaptionRows(Document.Chunk(number));
        ScrollBox1->UpdateRows(top, bottom);
    });
}

void TForm1::patternCaptions1Click(QObject* /*Sender*/)
{
    SetPatternCaptions(patternCaptions1->isChecked());
}

void TForm1::SetPatternCaptions(bool shown)
{
    patternCaptions1->setChecked(shown);
    if (shown == FPatternCaptions)
        return;
    FPatternCaptions = shown;
    if (FKeepPatternCaptions)
        GridscribeSettings().setValue(kCaptionsKey, shown);
    // The last board's caption stands below the lowest control.
    ScrollBox1->SetBottomMargin(shown ? kCaptionHeight : 0);
    if (shown)
        ScrollBox1->SetBackdrop([this](QPainter& painter, std::int64_t origin, std::int64_t top, std::int64_t bottom) {
            PaintCaptions(painter, origin, top, bottom);
        });
    else
        ScrollBox1->SetBackdrop({});
    if (Document.Made() == 0)
        return;
    // A reflow under way is finished first: the layout takes the boxes as they are.
    FinishReflow();
    LayOutKeepingPlace();
    if (shown && !FIdentifier->Running())
        FIdentifier->Start();
}

void TForm1::SetKeepPatternCaptions(bool keep)
{
    FKeepPatternCaptions = keep;
    if (keep)
        SetPatternCaptions(GridscribeSettings().value(kCaptionsKey, false).toBool());
}

QString TForm1::CaptionOf(int number) const
{
    if (number < 1 || number > Document.Made() || !Document.Chunk(number).Captioned)
        return QString();
    QStringList parts = BoardTitle(Document.Chunk(number));
    if (FIdentifier->Identifying(number))
        parts.append(QStringLiteral("Identifying\u2026"));
    return parts.join(kCaptionJoin);
}

// Each caption is centred under its board, and where the board is narrower than the caption,
// kept from the left edge as a board is; it is cut at the content's right edge.
void TForm1::PaintCaptions(QPainter& painter, std::int64_t origin, std::int64_t top, std::int64_t bottom) const
{
    const QFontMetrics metrics(font());
    const int right = std::max(ScrollBox1->ContentWidth(), ScrollBox1->viewport()->width()) - kLeastBoardLeft;
    painter.setFont(font());
    const auto [first, last] = ChunksMeeting(top, bottom);
    for (int n = first; n <= last; ++n) {
        const TChunkRecord& record = Document.Chunk(n);
        const auto [captionTop, captionBottom] = CaptionRows(record);
        if (!record.Captioned || captionBottom <= top || captionTop > bottom)
            continue;
        const QString caption = CaptionOf(n);
        const bool answered = record.Identity.has_value();
        const int centre = record.Board.Left + record.Board.Width / 2;
        const int left = std::max(kLeastBoardLeft, centre - metrics.horizontalAdvance(caption) / 2);
        const QString shown = metrics.elidedText(caption, Qt::ElideRight, right - left);
        painter.setPen(palette().color(answered ? QPalette::WindowText : QPalette::PlaceholderText));
        painter.drawText(QRect(left, static_cast<int>(captionTop - origin), right - left, kCaptionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}
