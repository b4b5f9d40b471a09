#include "life/RuleNames.h"

#include "life/RuleText.h"

#include <string>

namespace life {

namespace {

struct Name {
    const char* Key;    // as NameKey makes it
    const char* Rule;
};

// Keys in lower case without separators.
constexpr Name kNames[] = {
    {"life", "B3/S23"},
    {"conwayslife", "B3/S23"},
    {"gameoflife", "B3/S23"},
    {"highlife", "B36/S23"},
    {"seeds", "B2/S"},
    {"dayandnight", "B3678/S34678"},
    {"lifewithoutdeath", "B3/S012345678"},
    {"flakes", "B3/S012345678"},
    {"inkspot", "B3/S012345678"},
    {"maze", "B3/S12345"},
    {"mazectric", "B3/S1234"},
    {"replicator", "B1357/S1357"},
    {"fredkin", "B1357/S02468"},
    {"replicator2", "B1357/S02468"},
    {"antilife", "B0123478/S01234678"},
    {"htrees", "B1/S012345678"},
    {"gnarl", "B1/S1"},
    {"livefreeordie", "B2/S0"},
    {"serviettes", "B234/S"},
    {"persianrug", "B234/S"},
    {"iceballs", "B25678/S5678"},
    {"icenine", "B25678/S5678"},
    {"dotlife", "B3/S023"},
    {"flock", "B3/S12"},
    {"snowlife", "B3/S1237"},
    {"corrosionofconformity", "B3/S124"},
    {"lowlife", "B3/S13"},
    {"34life", "B34/S34"},
    {"diamoeba", "B35678/S5678"},
    {"longlife", "B345/S5"},
    {"morley", "B368/S245"},
    {"move", "B368/S245"},
    {"2x2", "B36/S125"},
    {"pseudolife", "B357/S238"},
    {"amoeba", "B357/S1358"},
    {"assimilation", "B345/S4567"},
    {"coagulations", "B378/S235678"},
    {"coral", "B3/S45678"},
    {"stains", "B3678/S235678"},
    {"walledcities", "B45678/S2345"},
    {"anneal", "B4678/S35678"},
    {"drylife", "B37/S23"},
};

std::string NameKey(std::string_view name)
{
    std::string key;
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '-' || c == '_' || c == '\'')
            continue;
        if (c == '&')
            key += "and";
        else
            key += LowerLetter(c);
    }
    return key;
}

}  // namespace

std::optional<std::string_view> NamedRule(std::string_view name)
{
    const std::string key = NameKey(name);
    for (const Name& entry : kNames)
        if (key == entry.Key)
            return std::string_view(entry.Rule);
    return std::nullopt;
}

}  // namespace life
