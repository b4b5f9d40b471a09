#include "life/Rule.h"

#include "life/Hensel.h"
#include "life/RuleNames.h"
#include "life/RuleText.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace life {

namespace {

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = LowerLetter(c);
    return lowered;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Quoted(std::string_view text)
{
    return "The rule \"" + std::string(text) + "\"";
}

[[noreturn]] void Unreadable(std::string_view text)
{
    throw RuleError(Quoted(text) + " cannot be read as a Life-like rule (birth and survival counts 0 to 8, "
                                   "with or without Hensel's letters).");
}

[[noreturn]] void NotRunHere(std::string_view text, const std::string& kind)
{
    throw RuleError(Quoted(text) + " is " + kind + ", which this engine does not run.");
}

// One half of a rule, birth or survival, as it is read.
struct Half {
    std::uint16_t Counts = 0;
    std::uint64_t Shapes = 0;
};

// Counts with optional letters: "23", "2-a3", "2ck4". As Golly reads it, a count given with
// letters more than once keeps its first letters, and a count given bare as well as with letters
// keeps the letters.
std::optional<Half> ReadHalf(std::string_view text)
{
    bool bare[9] = {};
    bool lettered[9] = {};
    std::uint64_t letters[9] = {};
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] < '0' || text[at] > '8')
            return std::nullopt;
        const int count = text[at++] - '0';
        const bool minus = at < text.size() && text[at] == '-';
        if (minus)
            ++at;
        std::uint64_t shapes = 0;
        bool any = false;
        for (; at < text.size() && text[at] >= 'a' && text[at] <= 'z'; ++at) {
            const int shape = ShapeNamed(count, text[at]);
            if (shape < 0)
                return std::nullopt;
            shapes |= std::uint64_t{1} << shape;
            any = true;
        }
        if (!minus && !any) {
            bare[count] = true;
        } else if (!lettered[count]) {
            lettered[count] = true;
            letters[count] = minus ? ShapesOfCount(count) & ~shapes : shapes;
        }
    }
    Half half;
    for (int count = 0; count <= 8; ++count) {
        if (lettered[count])
            half.Shapes |= letters[count];
        else if (bare[count])
            half.Counts |= static_cast<std::uint16_t>(1 << count);
    }
    return half;
}

// "b3/s23", "s23/b3", "b3/23", "b3s23" or the old survival/birth "23/3", in lower case with "/"
// for "_".
std::optional<Rule> ReadBirthSurvival(std::string_view text)
{
    std::string_view first = text, second;
    const std::size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
        first = text.substr(0, slash);
        second = text.substr(slash + 1);
        if (second.find('/') != std::string_view::npos)
            return std::nullopt;
    } else {
        // Without a separator both halves are lettered: the second starts at the other letter.
        if (text.empty() || (text[0] != 'b' && text[0] != 's'))
            return std::nullopt;
        const std::size_t other = text.find(text[0] == 'b' ? 's' : 'b');
        if (other == std::string_view::npos)
            return std::nullopt;
        first = text.substr(0, other);
        second = text.substr(other);
    }
    const auto tag = [](std::string_view part) {
        return !part.empty() && (part[0] == 'b' || part[0] == 's') ? part[0] : '\0';
    };
    char firstTag = tag(first), secondTag = tag(second);
    if (firstTag && firstTag == secondTag)
        return std::nullopt;
    if (!firstTag && !secondTag) {
        firstTag = 's';
        secondTag = 'b';
    } else if (!firstTag) {
        firstTag = secondTag == 'b' ? 's' : 'b';
    } else if (!secondTag) {
        secondTag = firstTag == 'b' ? 's' : 'b';
    }
    const std::optional<Half> a = ReadHalf(tag(first) ? first.substr(1) : first);
    const std::optional<Half> b = ReadHalf(tag(second) ? second.substr(1) : second);
    if (!a || !b)
        return std::nullopt;
    const Half& birth = firstTag == 'b' ? *a : *b;
    const Half& survival = firstTag == 'b' ? *b : *a;
    return Canonical(Rule{birth.Counts, survival.Counts, birth.Shapes, survival.Shapes, {}});
}

// A number of a grid's side; nothing when there are no digits.
std::optional<std::uint32_t> ReadSide(std::string_view& text)
{
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && IsDigit(text[digits]); ++digits)
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(text[digits] - '0'), LargestGridSide);
    if (digits == 0)
        return std::nullopt;
    text.remove_prefix(digits);
    return static_cast<std::uint32_t>(value);
}

// The grid after the colon: "T30,20", "P30,0", "T30" (a square).
Grid ReadGrid(std::string_view suffix, std::string_view rule)
{
    const std::string lowered = Lowered(suffix);
    std::string_view text = lowered;
    if (text.empty())
        Unreadable(rule);
    Grid grid;
    switch (text[0]) {
    case 't': grid.Shape = Topology::Torus; break;
    case 'p': grid.Shape = Topology::Plane; break;
    case 'k': NotRunHere(rule, "on a Klein bottle");
    case 'c': NotRunHere(rule, "on a cross-surface");
    case 's': NotRunHere(rule, "on a sphere");
    default: Unreadable(rule);
    }
    text.remove_prefix(1);
    if (text.find_first_of("+-*") != std::string_view::npos)
        NotRunHere(rule, "on a grid with shifted or twisted edges");
    const std::optional<std::uint32_t> width = ReadSide(text);
    if (!width)
        Unreadable(rule);
    std::optional<std::uint32_t> height = width;
    if (!text.empty() && text[0] == ',') {
        text.remove_prefix(1);
        height = ReadSide(text);
    }
    if (!height || !text.empty())
        Unreadable(rule);
    if (*width == 0 && *height == 0)
        return Grid{};
    grid.Width = *width;
    grid.Height = *height;
    return grid;
}

// Why a text that is no Life-like rule cannot be run: the other families' forms.
[[noreturn]] void Refuse(std::string_view rule, std::string_view body)
{
    const std::string text = Lowered(body);
    if (text.starts_with("map"))
        NotRunHere(rule, "a MAP rule (an outcome for each of the 512 neighbourhoods)");
    if (text.size() > 1 && text[0] == 'r' && IsDigit(text[1]) && text.find(',') != std::string::npos)
        NotRunHere(rule, "a Larger than Life rule (a neighbourhood wider than the eight cells around)");
    // Generations: survival/birth/states ("23/3/4"), or "B3/S23/C4" with C or G before the states.
    const std::size_t last = text.rfind('/');
    if (last != std::string::npos && std::count(text.begin(), text.end(), '/') == 2) {
        std::string_view states = std::string_view(text).substr(last + 1);
        if (!states.empty() && (states[0] == 'c' || states[0] == 'g'))
            states.remove_prefix(1);
        if (!states.empty() && std::all_of(states.begin(), states.end(), IsDigit))
            NotRunHere(rule, "a Generations rule (cells that fade through more than two states)");
    }
    const std::optional<Rule> withoutLast = text.empty() ? std::nullopt : ReadBirthSurvival(std::string_view(text).substr(0, text.size() - 1));
    if (withoutLast && text.back() == 'h')
        NotRunHere(rule, "a rule of the hexagonal neighbourhood");
    if (withoutLast && text.back() == 'v')
        NotRunHere(rule, "a rule of the von Neumann neighbourhood");
    const bool word = !text.empty() && text.find_first_of("0123456789/") == std::string::npos;
    if (word)
        throw RuleError(Quoted(rule) + " is not the name of a Life-like rule known here; it may name a rule "
                                       "table or a rule of another kind, which this engine does not run.");
    Unreadable(rule);
}

void AppendHalf(std::string& text, std::uint16_t counts, std::uint64_t shapes)
{
    for (int count = 0; count <= 8; ++count) {
        const std::uint64_t all = ShapesOfCount(count);
        const std::uint64_t given = shapes & all;
        if (counts >> count & 1) {
            text += static_cast<char>('0' + count);
            continue;
        }
        if (!given)
            continue;
        text += static_cast<char>('0' + count);
        const int total = __builtin_popcountll(all);
        const int present = __builtin_popcountll(given);
        // The shorter of the letters and "-" with the missing ones; the letters when as long.
        const bool minus = 1 + total - present < present;
        if (minus)
            text += '-';
        for (int shape = FirstShape(count); shape < FirstShape(count + 1); ++shape)
            if (((given >> shape) & 1) != minus)
                text += ShapeLetter(shape);
    }
}

}  // namespace

Rule Canonical(Rule rule)
{
    rule.Birth &= 0x1FF;
    rule.Survival &= 0x1FF;
    const auto fold = [](std::uint16_t& counts, std::uint64_t& shapes) {
        shapes &= (std::uint64_t{1} << ShapeCount) - 1;
        for (int count = 0; count <= 8; ++count) {
            const std::uint64_t all = ShapesOfCount(count);
            if ((shapes & all) == all)
                counts |= static_cast<std::uint16_t>(1 << count);
            if (counts >> count & 1)
                shapes &= ~all;
        }
    };
    fold(rule.Birth, rule.BirthShapes);
    fold(rule.Survival, rule.SurvivalShapes);
    return rule;
}

Rule ParseRule(std::string_view text)
{
    const std::string_view rule = TrimmedRule(text);
    const std::size_t colon = rule.find(':');
    const std::string_view body = rule.substr(0, colon);
    Rule parsed;
    if (const std::optional<std::string_view> named = NamedRule(body)) {
        parsed = *ReadBirthSurvival(Lowered(*named));
    } else {
        std::string lowered = Lowered(body);
        for (char& c : lowered)
            if (c == '_')
                c = '/';
        const std::optional<Rule> read = ReadBirthSurvival(lowered);
        if (!read)
            Refuse(rule, body);
        parsed = *read;
    }
    if (colon != std::string_view::npos)
        parsed.Bounds = ReadGrid(rule.substr(colon + 1), rule);
    return parsed;
}

std::string RuleText(const Rule& rule)
{
    const Rule canonical = Canonical(rule);
    std::string text = "B";
    AppendHalf(text, canonical.Birth, canonical.BirthShapes);
    text += "/S";
    AppendHalf(text, canonical.Survival, canonical.SurvivalShapes);
    if (rule.Bounds.Shape != Topology::Unbounded) {
        text += rule.Bounds.Shape == Topology::Torus ? ":T" : ":P";
        text += std::to_string(rule.Bounds.Width) + "," + std::to_string(rule.Bounds.Height);
    }
    return text;
}

}  // namespace life
