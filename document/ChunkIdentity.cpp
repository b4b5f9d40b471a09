#include "document/ChunkIdentity.h"

std::optional<life::Identity> IdentifyChunk(TChunkRecord& record, int columns, int rows, std::stop_token stop)
{
    const TBoardRule& rule = record.Rule();
    if (!rule.Rule)
        return std::nullopt;
    return life::Identify(record.Pattern.CellsWithin(columns, rows), *rule.Rule, {}, std::move(stop));
}

const char* KindName(life::PatternKind kind)
{
    switch (kind) {
    case life::PatternKind::Empty: return "empty";
    case life::PatternKind::StillLife: return "still life";
    case life::PatternKind::Oscillator: return "oscillator";
    case life::PatternKind::Spaceship: return "spaceship";
    case life::PatternKind::Settles: return "settles";
    case life::PatternKind::Dies: return "dies";
    case life::PatternKind::Gun: return "gun";
    case life::PatternKind::Puffer: return "puffer";
    case life::PatternKind::Unsettled: return "unsettled";
    }
    return "unsettled";
}
