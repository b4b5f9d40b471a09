#include "document/PatternNotes.h"

namespace {

// The rest of a line that starts with `tag`, trimmed, or a null string when it does not start so.
QString After(QStringView line, QStringView tag)
{
    if (!line.startsWith(tag))
        return QString();
    return line.mid(tag.size()).trimmed().toString();
}

} // namespace

std::string TPatternNotes::RleLines() const
{
    std::string lines;
    if (!Name.isEmpty())
        lines += "#N " + Name.toStdString() + "\n";
    for (const QString& comment : Comments)
        lines += (comment.isEmpty() ? std::string("#C") : "#C " + comment.toStdString()) + "\n";
    return lines;
}

TPatternNotes FindPatternNotes(const QString& prose, TChunkFormat format)
{
    TPatternNotes notes;
    const bool rle = format == TChunkFormat::Rle;
    if (!rle && format != TChunkFormat::Life105)
        return notes;
    for (const QStringView line : QStringView(prose).tokenize(u'\n')) {
        if (rle && notes.Name.isEmpty() && line.startsWith(u"#N"))
            notes.Name = After(line, u"#N");
        else if (rle && (line.startsWith(u"#C") || line.startsWith(u"#c")))
            notes.Comments.append(After(line, line.left(2)));
        else if (!rle && line.startsWith(u"#D"))
            notes.Comments.append(After(line, u"#D"));
    }
    return notes;
}
