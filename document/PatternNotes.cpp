#include "document/PatternNotes.h"

#include "document/Document.h"
#include "document/RunLines.h"

#include <QStringView>

namespace {

// The text after a line's two-character tag, without the blanks around it.
QString TagText(QStringView line)
{
    return line.mid(2).trimmed().toString();
}

} // namespace

void FindPatternNotes(TChunkRecord& record)
{
    record.PatternName.clear();
    record.PatternComments.clear();
    const bool rle = record.Format == TChunkFormat::Rle;
    if (!rle && record.Format != TChunkFormat::Life105)
        return;
    QList<QStringView> lines = QStringView(record.ProseText).split(u'\n');
    if (rle) {
        if (lines.isEmpty() || !IsSizeLine(lines.back().toUtf8().toStdString()))
            return;
        lines.removeLast();
    }
    // The "#" lines that end the prose, from the top.
    qsizetype first = lines.size();
    while (first > 0 && lines[first - 1].startsWith(u'#'))
        --first;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (line.startsWith(u"#N") && !TagText(line).isEmpty())
            record.PatternName = TagText(line);
        else if (rle ? line.startsWith(u"#C") || line.startsWith(u"#c") || line.startsWith(u"#O") : line.startsWith(u"#D"))
            record.PatternComments.append(line.toString());
    }
}
