#include "document/BoardRule.h"

#include <QStringView>

#include <algorithm>

namespace {

// A size line longer than this is no size line anyone wrote; the reader may cut it.
constexpr std::size_t kLongestRuleLine = 4096;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Whether `text` starts with `word` followed by blanks and "="; then `text` is left after the "=".
bool TakeAssignment(std::string_view& text, std::string_view word)
{
    if (!text.starts_with(word))
        return false;
    std::string_view rest = text.substr(word.size());
    while (!rest.empty() && IsBlank(rest.front()))
        rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '=')
        return false;
    text = rest.substr(1);
    return true;
}

// A name such as "WireWorld" or "JvN29", as Golly looks a rule table up by: a letter, then
// letters, digits, '-' and '_'.
bool IsRuleName(std::string_view text)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return !text.empty() && letter(text.front()) && std::all_of(text.begin(), text.end(), [&letter](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

} // namespace

std::optional<std::string> RuleTextOfLine(std::string_view line, TChunkFormat format)
{
    const std::string conway = life::RuleText(life::ConwayRule);
    if (format == TChunkFormat::Rle) {
        std::string_view rest = line;
        if (!TakeAssignment(rest, "x"))
            return std::nullopt;
        for (std::size_t at = rest.find("rule"); at != std::string_view::npos; at = rest.find("rule", at + 1)) {
            std::string_view value = rest.substr(at);
            if (TakeAssignment(value, "rule"))
                return std::string(Trimmed(value));
        }
        return conway;
    }
    if (format == TChunkFormat::Life105) {
        if (line.starts_with("#N") && Trimmed(line.substr(2)).empty())
            return conway;
        if (line.starts_with("#R") && (line.size() == 2 || IsBlank(line[2])))
            return std::string(Trimmed(line.substr(2)));
    }
    return std::nullopt;
}

std::string TBoardRule::CanonicalText() const
{
    if (Rule)
        return life::RuleText(*Rule);
    if (States)
        return life::StateRuleText(*States);
    return Text;
}

int TBoardRule::StateCount() const
{
    return States ? life::StateCount(*States) : 2;
}

// A two-state rule first, as most collections' rules are, then a rule of more states. A text that
// neither reads keeps the two-state reader's word on it, unless it is written in a family of more
// states whose reader then says why it is not run.
TBoardRule BoardRuleOf(std::string text)
{
    TBoardRule rule;
    rule.Text = std::move(text);
    try {
        rule.Rule = life::ParseRule(rule.Text);
        return rule;
    } catch (const life::RuleError& error) {
        rule.Problem = error.what();
    }
    try {
        rule.States = life::ParseStateRule(rule.Text);
        if (rule.States)
            rule.Problem.clear();
    } catch (const life::RuleError& error) {
        rule.Problem = error.what();
    }
    if (!rule.Runs() && IsRuleName(Trimmed(rule.Text)))
        rule.Problem = "The rule \"" + std::string(Trimmed(rule.Text)) +
                       "\" names a rule table or a rule of another kind, which is not run here; the board shows "
                       "its cells as the collection gives them.";
    return rule;
}

TBoardRule FindBoardRule(const QString& prose, TChunkFormat format)
{
    std::string text = life::RuleText(life::ConwayRule);
    if (format == TChunkFormat::Rle || format == TChunkFormat::Life105) {
        for (const QStringView line : QStringView(prose).tokenize(u'\n'))
            if (std::optional<std::string> given = RuleTextOfLine(line.left(kLongestRuleLine).toUtf8().toStdString(), format))
                text = std::move(*given);
    }
    return BoardRuleOf(std::move(text));
}
