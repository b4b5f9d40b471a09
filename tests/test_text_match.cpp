// Matching text in prose, and finding it in a document's chunks: case, Cyrillic, overlapping
// matches, matches at a line's end or in the middle of long prose, and none at all.

#include "document/DocumentSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each search resumes one unit past the last start, not past the match's end, so overlapping
// matches are listed too: "aa" in "aaaa" gives 0, 1, 2. After a match on the last unit the next
// search begins at prose.size(), and the loop relies on a negative answer there.
std::vector<qsizetype> Starts(const QString& prose, const QString& text, bool matchCase)
{
    const TTextMatch match(text, matchCase);
    std::vector<qsizetype> starts;
    for (qsizetype at = match.IndexIn(prose); at >= 0; at = match.IndexIn(prose, at + 1))
        starts.push_back(at);
    return starts;
}

// Walks from the end with an exclusive bound: LastIndexIn answers only with starts below the one
// it is given, so passing the last result back moves on by itself. "aa" in "aaaa" is found at 2,
// 1, 0. Each start goes in at the front, which leaves the list ascending and comparable with that
// of Starts.
std::vector<qsizetype> StartsBackward(const QString& prose, const QString& text, bool matchCase)
{
    const TTextMatch match(text, matchCase);
    std::vector<qsizetype> starts;
    for (qsizetype at = match.LastIndexIn(prose, prose.size()); at >= 0; at = match.LastIndexIn(prose, at))
        starts.insert(starts.begin(), at);
    return starts;
}

// Decodes UTF-8 to a QString, whose positions count UTF-16 units. A letter beyond the basic plane
// takes two of them, which is why the second letter in "\U00010400 and \U00010428" stands at 7 and
// not at 6.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(TextMatch, FindsEveryMatchForwardAndBackward)
{
    const QString padding(40, QChar('x'));   // puts matches past the first blocks of eight units
    const struct {
        const char* name;
        QString prose;
        QString text;
        bool matchCase;
        // Ascending UTF-16 positions, overlaps included. One list serves the forward walk, the
        // backward walk and the count.
        std::vector<qsizetype> starts;
    } cases[] = {
        {"case ignored by default", U("Glider, glider, GLIDER"), U("glider"), false, {0, 8, 16}},
        {"case kept when asked", U("Glider, glider, GLIDER"), U("glider"), true, {8}},
        {"Cyrillic lower finds upper", U("Гліцин і гліцин"), U("гліцин"), false, {0, 9}},
        {"Cyrillic upper finds lower", U("Гліцин і гліцин"), U("ГЛІЦИН"), false, {0, 9}},
        {"Cyrillic with case kept", U("Гліцин і гліцин"), U("гліцин"), true, {9}},
        {"Ukrainian letters fold", U("Їжак, ЄВА, Ґанок"), U("їжак, єва, ґанок"), false, {0}},
        {"overlapping matches", U("aaaa"), U("aa"), false, {0, 1, 2}},
        {"overlapping across case", U("AbAbA"), U("aba"), false, {0, 2}},
        {"a match at a line's end", U("first line ends in gun\nsecond"), U("GUN"), false, {19}},
        {"a match at the prose's end", padding + U("end"), U("END"), false, {40}},
        {"a match among long padding", padding + U("needle") + padding, U("Needle"), false, {40}},
        {"no match", U("Glider gun"), U("spaceship"), false, {}},
        {"longer than the prose", U("gun"), U("gunship"), false, {}},
        {"three forms of k", U("k K \u212A"), U("k"), false, {0, 2, 4}},
        {"beyond the basic plane", U("\U00010400 and \U00010428"), U("\U00010428"), false, {0, 7}},
        {"beyond the basic plane with case", U("\U00010400 and \U00010428"), U("\U00010428"), true, {7}},
        {"no fold to several letters", U("Straße"), U("STRASSE"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Starts(c.prose, c.text, c.matchCase), c.starts);
        EXPECT_EQ(StartsBackward(c.prose, c.text, c.matchCase), c.starts);
        // CountIn has to count overlapping matches as the two walks do: 3 for "aa" in "aaaa", not
        // 2.
        EXPECT_EQ(TTextMatch(c.text, c.matchCase).CountIn(c.prose), static_cast<qsizetype>(c.starts.size()));
    }
}

// Long prose is looked through many units at a time, a last block overlapping the one before
// it: a match planted at every start of proses of many lengths, in another case, beside a near
// miss that shares its first unit, is found where a comparison at every start finds it.
TEST(TextMatch, FindsInLongProseWhatAComparisonAtEveryStartFinds)
{
    const struct {
        const char* name;
        QString text;
        bool matchCase;
        QString planted;
        QString nearMiss;
    } cases[] = {
        {"a word in another case", U("glider"), false, U("GLiDER"), U("glides")},
        {"case kept", U("Glider"), true, U("Glider"), U("glider")},
        {"one unit of three forms", U("k"), false, U("\u212A"), U("x")},
        {"Cyrillic", U("гліцин"), false, U("ГЛІЦИН"), U("гліцит")},
        {"ending beyond the basic plane", U("x\U00010428"), false, U("X\U00010400"), U("x\U00010401")},
        {"starting beyond the basic plane", U("\U00010428x"), false, U("\U00010400X"), U("\U00010400y")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTextMatch match(c.text, c.matchCase);
        // Lengths up to 72 take in proses shorter than a block of eight units, whole multiples of
        // it, and every remainder between. A length too short for the planted text runs no inner
        // pass.
        for (qsizetype length = 1; length <= 72; ++length)
            for (qsizetype at = 0; at + c.planted.size() <= length; ++at) {
                // The filler dot occurs in none of the texts, so a match can come only from what
                // is planted below.
                QString prose(length, QChar('.'));
                // Replaces as many units as it puts in, so the prose keeps its length and the
                // positions after it hold.
                prose.replace(at, c.planted.size(), c.planted);
                // The near miss goes 20 units further on, taken round the length, and only where
                // it fits whole and leaves a gap after the planted text. For "glider" in 40 units,
                // a plant at 3 puts it at 23; a plant at 25 would give 5, which lies before the
                // plant, so none is added.
                if (const qsizetype miss = (at + 20) % length; miss + c.nearMiss.size() <= length && miss > at + c.planted.size())
                    prose.replace(miss, c.nearMiss.size(), c.nearMiss);
                std::vector<qsizetype> expected;
                std::vector<qsizetype> found;
                // Tries every start, even those too near the end for the text to fit, where
                // MatchesAt has to say no without help from the loop's bound.
                for (qsizetype start = 0; start < length; ++start)
                    if (match.MatchesAt(prose, start))
                        expected.push_back(start);
                for (qsizetype start = match.IndexIn(prose); start >= 0; start = match.IndexIn(prose, start + 1))
                    found.push_back(start);
                ASSERT_EQ(found, expected) << prose.toStdString();
                // The lists above both come from the same match object, so this ties the result to
                // the place known from planting. The third argument is the last start allowed,
                // itself included: a range of one start still finds the match.
                ASSERT_EQ(match.IndexIn(prose, at, at), at) << prose.toStdString();
                // A plant at 0 has no start before it, and the bound would become -1. Elsewhere a
                // bound one short of the plant must hide it, although the units that match lie in
                // the prose just beyond.
                if (at > 0) {
                    ASSERT_EQ(match.IndexIn(prose, 0, at - 1), -1) << prose.toStdString();
                }
            }
    }
}

// "ab" starts at 0, 3 and 6. IndexIn includes both its first and its last start, so from 1 a bound
// of 2 finds nothing and a bound of 3 finds 3. LastIndexIn excludes its bound, so 6 gives 3 and 0
// gives -1.
TEST(TextMatch, KeepsWithinTheStartsItIsGiven)
{
    const TTextMatch match(U("ab"), false);
    const QString prose = U("ab ab ab");
    EXPECT_EQ(match.IndexIn(prose, 1), 3);
    EXPECT_EQ(match.IndexIn(prose, 1, 2), -1);
    EXPECT_EQ(match.IndexIn(prose, 1, 3), 3);
    EXPECT_EQ(match.LastIndexIn(prose, 6), 3);
    EXPECT_EQ(match.LastIndexIn(prose, 0), -1);
    EXPECT_EQ(match.CountIn(prose, 0, 5), 2);
    // An empty text matches nowhere, rather than at every position.
    EXPECT_TRUE(TTextMatch(QString(), false).Empty());
    EXPECT_EQ(TTextMatch(QString(), false).IndexIn(prose), -1);
}

namespace {

// A document record whose chunks hold the given prose (chunk N is element N - 1).
TDocument DocumentOf(std::initializer_list<const char*> proses)
{
    TDocument document;
    // Raised before use, so the first prose becomes chunk 1. An empty prose still takes its
    // number, which keeps the later places in step with the list.
    int n = 0;
    for (const char* prose : proses)
        document.Chunk(++n).ProseText = U(prose);
    return document;
}

} // namespace

TEST(DocumentSearch, GoesOnPastTheEndAndTheStartAndSaysSo)
{
    // The matches are at {1, 2}, {4, 0} and {4, 8}, each place being a chunk number and a position
    // in its prose.
    const TDocument document = DocumentOf({"a gun here", "", "nothing", "gun and gun"});
    const TTextMatch gun(U("gun"), false);
    const struct {
        const char* name;
        bool forward;
        // A forward search may answer with this very place, a backward one only with a place
        // before it: from {4, 8} backward the answer is {4, 0}.
        TTextPlace from;
        TTextPlace found;
        bool wrapped;
    } cases[] = {
        {"forward at the place itself", true, {1, 2}, {1, 2}, false},
        {"forward over empty and unmatched chunks", true, {1, 3}, {4, 0}, false},
        {"forward within a chunk", true, {4, 1}, {4, 8}, false},
        {"forward past the end", true, {4, 9}, {1, 2}, true},
        {"backward within a chunk", false, {4, 8}, {4, 0}, false},
        {"backward over chunks", false, {4, 0}, {1, 2}, false},
        {"backward past the start", false, {1, 2}, {4, 8}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = c.forward ? FindForward(document, gun, c.from) : FindBackward(document, gun, c.from);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Place, c.found);
        EXPECT_EQ(found->Wrapped, c.wrapped);
    }
    // With no match anywhere, a search that goes round must still end and return nothing. The
    // empty document does the same, even though the place given names a chunk it does not have.
    EXPECT_FALSE(FindForward(document, TTextMatch(U("ship"), false), {2, 0}));
    EXPECT_FALSE(FindBackward(document, TTextMatch(U("ship"), false), {2, 0}));
    EXPECT_FALSE(FindForward(TDocument(), gun, {1, 0}));

    // The only match, found again from itself, is found by going all the way round.
    const TDocument single = DocumentOf({"one gun"});
    const auto again = FindForward(single, gun, {1, 5});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Place, (TTextPlace{1, 4}));
    EXPECT_TRUE(again->Wrapped);
}

TEST(DocumentSearch, CountsAPieceAtATimeAndKnowsWhatLiesBeforeAPlace)
{
    TDocument document = DocumentOf({"gun gun", "", "no", "a gun"});
    // A long prose is counted in pieces; a match across the seam of two pieces counts once.
    QString longProse(3 << 20, QChar('.'));
    // Starts on the last unit of the first piece of 1 << 20 units and ends in the second. The next
    // match starts exactly on a seam, the other place where a count could miss one or take it
    // twice.
    longProse.replace((1 << 20) - 1, 3, U("gun"));
    longProse.replace(2 << 20, 3, U("GUN"));
    document.Chunk(5).ProseText = longProse;
    auto gun = std::make_shared<const TTextMatch>(U("gun"), false);
    TMatchCount count(document, gun);
    // Before gives no answer for a place the count has not reached, as opposed to an answer of 0.
    EXPECT_FALSE(count.Before({4, 0}));
    // With no time allowed, each call must still do some work, or this loop would not end.
    while (!count.Advance(std::chrono::nanoseconds(0))) {
    }
    EXPECT_TRUE(count.Done());
    EXPECT_EQ(count.Counted(), 5);
    // A match starting at the place itself is not before it: {1, 0} gives 0 and {1, 4} gives 1. At
    // {5, 2 << 20} the answer is 4: two in chunk 1, one in chunk 4 and the one across the seam,
    // without the match that starts there.
    EXPECT_EQ(count.Before({1, 0}), 0);
    EXPECT_EQ(count.Before({1, 4}), 1);
    EXPECT_EQ(count.Before({4, 2}), 2);
    EXPECT_EQ(count.Before({5, 0}), 3);
    EXPECT_EQ(count.Before({5, 2 << 20}), 4);

    const TDocument empty;
    TMatchCount none(empty, gun);
    EXPECT_TRUE(none.Advance(std::chrono::seconds(1)));
    EXPECT_EQ(none.Counted(), 0);
}

TEST(DocumentSearch, InSlicesEndsWithTheMatchOfTheSearchAtOnce)
{
    // 3,000 chunks of "Entry N about a glider."; "zebra" only in chunk 10, "quagga" only in
    // chunk 2,500, and in chunk 1,500 a prose of three pieces with "yak" across the first seam.
    TDocument document;
    for (int n = 1; n <= 3000; ++n)
        document.Chunk(n).ProseText = U("Entry ") + QString::number(n) + U(" about a glider.");
    document.Chunk(10).ProseText += U(" A zebra.");
    document.Chunk(2500).ProseText += U(" A quagga.");
    QString longProse(3 << 20, QChar('.'));
    longProse.replace((1 << 20) - 1, 3, U("yak"));
    document.Chunk(1500).ProseText = longProse;
    // Looked up rather than written out, since the position shifts with the number of digits in
    // "Entry N".
    const qsizetype zebra = document.Chunk(10).ProseText.indexOf(U("zebra"));
    const qsizetype quagga = document.Chunk(2500).ProseText.indexOf(U("quagga"));
    const struct {
        const char* name;
        const char* word;
        bool forward;
        TTextPlace from;
        std::optional<TFoundText> found;
    } cases[] = {
        {"near the view", "glider", true, {7, 0}, TFoundText{{7, 16}, false}},
        {"far after the view", "quagga", true, {1, 0}, TFoundText{{2500, quagga}, false}},
        {"across a piece's seam", "yak", true, {2, 0}, TFoundText{{1500, (1 << 20) - 1}, false}},
        {"nowhere", "ship", true, {2000, 3}, std::nullopt},
        {"before the view, round the end", "zebra", true, {2000, 0}, TFoundText{{10, zebra}, true}},
        {"round to its own chunk's piece", "yak", true, {1500, 1 << 20}, TFoundText{{1500, (1 << 20) - 1}, true}},
        {"backward, before the view", "zebra", false, {2000, 0}, TFoundText{{10, zebra}, false}},
        {"backward, round the start", "quagga", false, {2000, 0}, TFoundText{{2500, quagga}, true}},
        {"backward, nowhere", "ship", false, {3, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto match = std::make_shared<const TTextMatch>(U(c.word), false);
        TSearchInSlices search(document, match, c.from, c.forward);
        // Starts at 1 because the call that returns true ends the loop without being counted.
        int slices = 1;
        while (!search.Advance(std::chrono::nanoseconds(0)))
            ++slices;
        // The search in one go is the yardstick: cutting the work into slices may change when the
        // answer comes, but not the place or whether it went round.
        const auto atOnce = c.forward ? FindForward(document, *match, c.from) : FindBackward(document, *match, c.from);
        // Both must agree on whether there is a match before either result is dereferenced.
        ASSERT_EQ(search.Found().has_value(), c.found.has_value());
        ASSERT_EQ(atOnce.has_value(), c.found.has_value());
        if (c.found) {
            EXPECT_EQ(search.Found()->Place, c.found->Place);
            EXPECT_EQ(search.Found()->Wrapped, c.found->Wrapped);
            EXPECT_EQ(atOnce->Place, c.found->Place);
            EXPECT_EQ(atOnce->Wrapped, c.found->Wrapped);
        }
        // A search that passes the long chunk, or goes round, takes many slices; one near the
        // place it starts from ends in the first.
        if (c.from.Chunk == 7)
            EXPECT_EQ(slices, 1);
        else
            EXPECT_GT(slices, 1);
    }
}
