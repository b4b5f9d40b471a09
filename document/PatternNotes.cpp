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

std::string TPatternNotes::RleLines() const
{
    std::string lines;
    if (!Name.isEmpty())
        lines += "#N " + Name.toStdString() + "\n";
    for (const QString& comment : Comments) {
        const QString text = TagText(comment);
        lines += (text.isEmpty() ? std::string("#C") : "#C " + text.toStdString()) + "\n";
    }
    return lines;
}

TPatternNotes FindPatternNotes(const QString& prose, TChunkFormat format)
{
    TPatternNotes notes;
    const bool rle = format == TChunkFormat::Rle;
    if (!rle && format != TChunkFormat::Life105)
        return notes;
    QList<QStringView> lines = QStringView(prose).split(u'\n');
    if (rle) {
        if (lines.isEmpty() || !IsSizeLine(lines.back().toUtf8().toStdString()))
            return notes;
        lines.removeLast();
    }
    // The "#" lines that end the prose, from the top.
    qsizetype first = lines.size();
    while (first > 0 && lines[first - 1].startsWith(u'#'))
        --first;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (line.startsWith(u"#N") && !TagText(line).isEmpty())
            notes.Name = TagText(line);
        else if (rle ? line.startsWith(u"#C") || line.startsWith(u"#c") || line.startsWith(u"#O") : line.startsWith(u"#D"))
            notes.Comments.append(line.toString());
    }
    return notes;
}

void FindPatternNotes(TChunkRecord& record)
{
    TPatternNotes notes = FindPatternNotes(record.ProseText, record.Format);
    record.PatternName = std::move(notes.Name);
    record.PatternComments = std::move(notes.Comments);
}
