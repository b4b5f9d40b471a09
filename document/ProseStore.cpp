#include "document/ProseStore.h"

#include <algorithm>

namespace {

// Blocks grow from a few pages to a couple of megabytes, so that a short document wastes little
// at the end of its last block and a long one needs few blocks.
constexpr qsizetype kFirstBlock = qsizetype{1} << 12;
constexpr qsizetype kLargestBlock = qsizetype{1} << 20;
// A prose this long is a block of its own already: it is kept as it is, not copied.
constexpr qsizetype kOwnBlock = kLargestBlock / 16;

} // namespace

// The text is copied into the free part of the last block, which no QString shares yet, so it is
// written in place although the block is shared by the proses kept before it.
QString TProseStore::Keep(int number, const QString& text)
{
    if (FKept.size() <= static_cast<std::size_t>(number))
        FKept.resize(static_cast<std::size_t>(number) + 1);
    QStringView& kept = FKept[static_cast<std::size_t>(number)];
    kept = QStringView();
    if (text.isEmpty())
        return text;
    if (text.size() >= kOwnBlock) {
        kept = FLong.emplace_back(text);
        return text;
    }
    const qsizetype needed = text.size() + 1;
    if (FBlocks.empty() || FBlocks.back().size() - FUsed < needed) {
        const qsizetype last = FBlocks.empty() ? 0 : FBlocks.back().size();
        FBlocks.emplace_back(std::clamp(std::max(last * 2, needed), kFirstBlock, kLargestBlock), Qt::Uninitialized);
        FUsed = 0;
    }
    QString::DataPointer piece = FBlocks.back().data_ptr();
    piece.ptr += FUsed;
    piece.size = text.size();
    std::copy_n(text.constData(), text.size(), reinterpret_cast<QChar*>(piece.ptr));
    piece.ptr[text.size()] = u'\0';
    FUsed += needed;
    kept = QStringView(piece.ptr, piece.size);
    return QString(std::move(piece));
}
