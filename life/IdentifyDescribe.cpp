// The one-line caption of an identity.

#include "life/Identify.h"

namespace life {

namespace {

std::string Settled(const Identity& identity)
{
    std::string text = "Settles at generation " + std::to_string(identity.SettlesAt);
    if (identity.PopulationMax == 0)
        return text + ", leaving only spaceships";
    if (!identity.Speed.empty())
        return text + " into a spaceship, " + identity.Speed + ", period " + std::to_string(identity.Period);
    if (identity.Period == 1)
        return text + " into a still life";
    return text + " into period " + std::to_string(identity.Period);
}

}  // namespace

std::string Describe(const Identity& identity)
{
    const std::string period = "period " + std::to_string(identity.Period);
    const std::string emits = identity.Emits.empty() ? "" : ", emits " + identity.Emits;
    const std::string after = " after " + std::to_string(identity.Generations) + " generations";
    switch (identity.Kind) {
    case PatternKind::Empty: return "Empty";
    case PatternKind::StillLife: return "Still life";
    case PatternKind::Oscillator: return "Oscillator, " + period;
    case PatternKind::Spaceship: return "Spaceship, " + identity.Speed + ", " + period;
    case PatternKind::Settles: return Settled(identity);
    case PatternKind::Dies: return "Dies at generation " + std::to_string(identity.DiesAt);
    case PatternKind::Gun: return "Gun, " + period + emits;
    case PatternKind::Puffer: return "Puffer, " + identity.Speed + ", " + period + emits;
    case PatternKind::Unsettled: break;
    }
    switch (identity.Stopped) {
    case StopReason::Cancelled: return "Stopped" + after;
    case StopReason::Memory: return "Too large to follow" + after;
    default: return "Unsettled" + after;
    }
}

}  // namespace life
