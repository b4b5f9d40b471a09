#pragma once
// Finding a piece of text in prose, either exactly or with Unicode case folding, so that letters
// match whatever their case ("гліцин" finds "Гліцин", "STRASSE" does not find "straße").
//
// Each character is folded on its own (simple folding), so a match is exactly as long as the
// text looked for, and where it lies in the folded prose is where it lies in the prose itself.
// Matches may overlap: "aa" is found twice in "aaa".

#include <QString>

#include <vector>

class TTextMatch {
public:
    TTextMatch(QStringView text, bool matchCase);

    // The text looked for, as given.
    const QString& Text() const { return FText; }
    bool MatchCase() const { return FMatchCase; }
    bool Empty() const { return FFolded.isEmpty(); }
    // The length of every match, in UTF-16 units.
    qsizetype Length() const { return FFolded.size(); }

    // The start of the first match in `prose` that starts at or after `from` and at or before
    // `lastStart` (the end of the prose when negative); -1 when there is none.
    qsizetype IndexIn(QStringView prose, qsizetype from = 0, qsizetype lastStart = -1) const;
    // The start of the last match that starts before `before`; -1 when there is none.
    qsizetype LastIndexIn(QStringView prose, qsizetype before) const;
    // The number of matches that start at or after `from` and at or before `lastStart`.
    qsizetype CountIn(QStringView prose, qsizetype from = 0, qsizetype lastStart = -1) const;

    // Whether a match starts at `at`.
    bool MatchesAt(QStringView prose, qsizetype at) const;

private:
    char16_t FoldedAt(QStringView prose, qsizetype at) const;
    bool IsCandidate(char16_t unit) const;
    // IndexIn sixteen units at a time, on a processor that has the instructions for it.
    qsizetype WideIndexIn(QStringView prose, qsizetype from, qsizetype last) const;

    const char16_t* FFolds;
    QString FText;
    bool FMatchCase;
    QString FFolded;
    // Every unit that a match may start with: those whose fold is the folded text's first unit.
    std::vector<char16_t> FFirstUnits;
    // Every unit that a match may have at FLastOffset, its last unit (or its first, where the
    // last is a surrogate whose fold depends on its pair): a start is looked at only where both
    // units could be those of a match.
    std::vector<char16_t> FLastUnits;
    qsizetype FLastOffset = 0;
};
