// The document's prose kept in the store's blocks: each chunk's prose shares a block and lies
// right after the one kept before it, stays what it was however the QStrings given out change or
// outlive the store, and every search over kept prose ends exactly as over the same prose held
// by the records themselves.

#include "document/DocumentSearch.h"
#include "document/ProseStore.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(ProseStore, KeepsEachProseRightAfterTheOneKeptBefore)
{
    TProseStore store;
    const QString glider = store.Keep(1, U("a glider"));
    const QString cyrillic = store.Keep(2, U("Гліцин"));
    const QString empty = store.Keep(3, QString());
    const QString gun = store.Keep(4, U("gun"));
    EXPECT_EQ(glider, U("a glider"));
    EXPECT_EQ(cyrillic, U("Гліцин"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(TProseStore::Adjacent(glider, cyrillic));
    EXPECT_TRUE(TProseStore::Adjacent(cyrillic, gun));
    EXPECT_EQ(glider.constData()[glider.size()], QChar(0));   // ends as any QString does
    EXPECT_EQ(store.Kept(2).data(), cyrillic.constData());
    EXPECT_TRUE(store.Kept(3).isNull());
    EXPECT_TRUE(store.Kept(5).isNull());

    // A long prose is kept as it is; the next short one still follows the short one before.
    const QString longProse(1 << 16, QChar('x'));
    EXPECT_EQ(store.Keep(5, longProse).constData(), longProse.constData());
    EXPECT_EQ(store.Kept(5).data(), longProse.constData());
    const QString ship = store.Keep(6, U("ship"));
    EXPECT_TRUE(TProseStore::Adjacent(gun, ship));
    EXPECT_FALSE(TProseStore::Adjacent(gun, longProse));
    EXPECT_FALSE(TProseStore::Adjacent(QString(), ship));

    // Kept again, a chunk's prose is the new one, after the last kept.
    const QString again = store.Keep(2, U("glycine"));
    EXPECT_EQ(store.Kept(2), U("glycine"));
    EXPECT_TRUE(TProseStore::Adjacent(ship, again));
    EXPECT_EQ(cyrillic, U("Гліцин"));
}

TEST(ProseStore, ProsesFillBlockAfterBlockAndEachStaysItsOwn)
{
    // Two million units of prose, some proses longer than a first block: each prose is still itself once all are kept, and the blocks
    // grow, so that a handful hold them all.
    std::vector<QString> kept;
    std::vector<QString> texts;
    int blocks = 1;
    {
        TProseStore store;
        for (int n = 1; n <= 12'000; ++n) {
            const int length = n % 1000 == 1 ? 20'000 : 1 + n % 300;   // now and then more than a first block
            texts.push_back(QString(length, QChar(u'a' + n % 26)) + QString::number(n));
            kept.push_back(store.Keep(n, texts.back()));
            if (n > 1 && !TProseStore::Adjacent(kept[kept.size() - 2], kept.back()))
                ++blocks;
        }
        for (int n = 1; n <= 12'000; ++n)
            ASSERT_EQ(store.Kept(n), texts[n - 1]) << n;
        TProseStore moved = std::move(store);
        EXPECT_EQ(moved.Kept(7), texts[6]);
    }
    EXPECT_GE(blocks, 2);
    EXPECT_LE(blocks, 16);
    // The QStrings given out outlive the store; a change to one copies it out and leaves its
    // neighbours as they were.
    kept[5] += U(" and more");
    for (std::size_t k = 0; k < kept.size(); ++k)
        ASSERT_EQ(kept[k], k == 5 ? texts[k] + U(" and more") : texts[k]) << k;
}

namespace {

// The two documents of the search test: the same prose, held by every record itself, and as the
// Open holds it, kept in the store.
struct TTwoDocuments {
    TDocument Own;
    TDocument Kept;
};

// Random proses of pieces that match one another in some ways: letters that fold together, a
// Cyrillic pair, a character beyond the basic plane and its lower case, lone surrogate halves
// (which a prose joined to the next must not pair up) and the zero unit that the store puts
// between proses. Some proses are empty, one is long, one is kept twice, and one is set in its
// record alone.
const std::vector<QString>& Pieces()
{
    static const std::vector<QString> pieces = {
        U("a"), U("A"), U("b"), U("B"), U(" "), U("г"), U("Г"), U("\U00010400"), U("\U00010428"),
        QString(QChar(0xD801)), QString(QChar(0xDC00)), QString(QChar(0)),
    };
    return pieces;
}

TTwoDocuments RandomDocuments()
{
    std::mt19937 random(1970);
    TTwoDocuments documents;
    const auto prose = [&] {
        QString made;
        for (int k = static_cast<int>(random() % 14); k > 0; --k)
            made += Pieces()[random() % Pieces().size()];
        return made;
    };
    constexpr int kChunks = 400;
    for (int n = 1; n <= kChunks; ++n) {
        QString text = n == 200 ? QString(1 << 16, QChar('b')) + prose() : prose();
        documents.Own.Chunk(n).ProseText = text;
        documents.Kept.Chunk(n).ProseText = n == 120 ? text : documents.Kept.ProseBlocks.Keep(n, text);
    }
    const QString again = prose() + U("ab");
    documents.Own.Chunk(300).ProseText = again;
    documents.Kept.Chunk(300).ProseText = documents.Kept.ProseBlocks.Keep(300, again);
    return documents;
}

std::vector<QString> Words()
{
    std::vector<QString> words;
    for (const QString& first : Pieces()) {
        words.push_back(first);
        for (const QString& second : Pieces())
            words.push_back(first + second);
    }
    words.push_back(U("ab a"));
    words.push_back(U("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
    return words;
}

} // namespace

TEST(ProseStore, EverySearchOverKeptProseEndsAsOverProseOfItsOwn)
{
    const TTwoDocuments documents = RandomDocuments();
    const int last = documents.Own.Made();
    std::mt19937 random(30);
    for (const QString& word : Words())
        for (const bool matchCase : {false, true}) {
            const auto match = std::make_shared<const TTextMatch>(word, matchCase);
            SCOPED_TRACE(word.toStdString() + (matchCase ? " (case)" : ""));
            for (int k = 0; k < 6; ++k) {
                const int chunk = 1 + static_cast<int>(random() % static_cast<unsigned>(last));
                const auto size = static_cast<unsigned>(documents.Own.ProseOf(chunk).size());
                const TTextPlace from{chunk, static_cast<qsizetype>(random() % (size + 2))};
                SCOPED_TRACE(testing::Message() << "from " << from.Chunk << ", " << from.Position);
                for (const bool forward : {true, false}) {
                    const auto own = forward ? FindForward(documents.Own, *match, from)
                                             : FindBackward(documents.Own, *match, from);
                    const auto kept = forward ? FindForward(documents.Kept, *match, from)
                                              : FindBackward(documents.Kept, *match, from);
                    TSearchInSlices slices(documents.Kept, match, from, forward);
                    while (!slices.Advance(std::chrono::nanoseconds(0))) {
                    }
                    ASSERT_EQ(kept.has_value(), own.has_value()) << forward;
                    ASSERT_EQ(slices.Found().has_value(), own.has_value()) << forward;
                    if (own) {
                        EXPECT_EQ(kept->Place, own->Place) << forward;
                        EXPECT_EQ(kept->Wrapped, own->Wrapped) << forward;
                        EXPECT_EQ(slices.Found()->Place, own->Place) << forward;
                        EXPECT_EQ(slices.Found()->Wrapped, own->Wrapped) << forward;
                    }
                }
            }
            TMatchCount ownCount(documents.Own, match);
            TMatchCount keptCount(documents.Kept, match);
            ownCount.Advance(std::chrono::hours(1));
            keptCount.Advance(std::chrono::hours(1));
            EXPECT_EQ(keptCount.Counted(), ownCount.Counted());
        }
}
