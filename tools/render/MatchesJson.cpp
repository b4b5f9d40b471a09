#include "tools/render/MatchesJson.h"

#include "app/Globals.h"
#include "document/Document.h"
#include "platform/TextMatch.h"
#include "tools/render/JsonWriter.h"

#include <algorithm>

namespace {

// Walks a chunk's prose once, forward, keeping the line and the column of the place reached.
class TLineColumn {
public:
    explicit TLineColumn(const QString& prose) : FProse(prose) {}

    void MoveTo(qsizetype position)
    {
        for (; FAt < position; ++FAt) {
            const QChar unit = FProse[FAt];
            if (unit == QChar('\n')) {
                ++FLine;
                FColumn = 1;
            } else if (!(unit.isLowSurrogate() && FAt > 0 && FProse[FAt - 1].isHighSurrogate())) {
                ++FColumn;
            }
        }
    }
    long long Line() const { return FLine; }
    long long Column() const { return FColumn; }

private:
    const QString& FProse;
    qsizetype FAt = 0;
    long long FLine = 1;
    long long FColumn = 1;
};

} // namespace

void WriteMatches(TJsonWriter& json, const TTextMatch& match)
{
    json.Array([&](TJsonWriter& matches) {
        // The chunks the document's JSON lists: those whose prose box and board view were made.
        const std::size_t made = std::min({BoardViews.size(), MemoViews.size(), Document.Chunks.size()});
        for (std::size_t n = 1; n < made; ++n) {
            if (!BoardViews[n] || !MemoViews[n])
                continue;
            const QString& prose = Document.Chunks[n].ProseText;
            TLineColumn place(prose);
            for (qsizetype at = match.IndexIn(prose); at >= 0; at = match.IndexIn(prose, at + 1)) {
                place.MoveTo(at);
                matches.Array([&](TJsonWriter& triple) {
                    triple.Integer(static_cast<long long>(n));
                    triple.Integer(place.Line());
                    triple.Integer(place.Column());
                });
            }
        }
    });
}
