#include "app/boards/BoardTitle.h"

#include "document/Document.h"

QStringList BoardTitle(const TChunkRecord& record)
{
    QStringList title;
    if (!record.PatternName.isEmpty())
        title.append(record.PatternName);
    if (record.Identity)
        title.append(QString::fromStdString(life::Describe(*record.Identity)));
    return title;
}
