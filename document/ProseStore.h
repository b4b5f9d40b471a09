#pragma once
// The prose of the shown document, kept in a few large blocks in the order it is read: each
// chunk's prose is a QString that shares its block rather than an allocation of its own, and a
// zero unit follows it. Chunks read one after another so lie one after another in memory, which
// a search through the document reads in order and, many chunks at a time, in one go.

#include <QString>
#include <QStringView>

#include <vector>

class TProseStore {
public:
    TProseStore() = default;
    // Two stores never fill one block: a store moves, and a moved-from one starts a block of its
    // own for what it keeps next.
    TProseStore(const TProseStore&) = delete;
    TProseStore& operator=(const TProseStore&) = delete;
    TProseStore(TProseStore&&) = default;
    TProseStore& operator=(TProseStore&&) = default;

    // Keeps `text` as the prose of chunk `number` and gives it back as a QString equal to it that
    // shares the store's block; a change made to that QString later copies it out first, as for
    // any shared QString. A long text is kept as it is, in a block of its own.
    QString Keep(int number, const QString& text);
    // The prose kept for chunk `number`; a null view when the store keeps none for it, or an
    // empty one.
    QStringView Kept(int number) const
    {
        return number >= 0 && static_cast<std::size_t>(number) < FKept.size() ? FKept[static_cast<std::size_t>(number)]
                                                                                : QStringView();
    }

    // Whether `next` lies right after `prose` in one of the store's blocks, with only the zero
    // unit between them: two proses the store kept one after the other.
    static bool Adjacent(QStringView prose, QStringView next)
    {
        return !prose.isEmpty() && next.data() == prose.data() + prose.size() + 1;
    }

private:
    // Every block, the one being filled last, and how much of that one is given out.
    std::vector<QString> FBlocks;
    qsizetype FUsed = 0;
    // The long proses, each a block of its own.
    std::vector<QString> FLong;
    // Element N: chunk N's prose, in its block.
    std::vector<QStringView> FKept;
};
