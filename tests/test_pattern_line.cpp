// IsPatternLine: a line with a marker and no forbidden byte is a pattern line.

#include "document/PatternLine.h"
#include "document/SplitCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::literals;

namespace {

struct LineCase {
    const char* name;
    std::string_view line;
    bool pattern;
};

// Lines as they stand in real collections, in Windows-1251 bytes.
const LineCase kLines[] = {
    {"RleHeaderHasNoMarker", "x = 3, y = 3", false},
    {"RleHeaderWithZeroHasForbiddenLetters", "x = 10, y = 10", false},
    {"RleHeaderWithRule", "x = 3, y = 3, rule = B3/S23", false},
    {"NameLine", "#N Name", false},
    {"NameLineInCapitalsWithMarker", "#N BOOM", true},
    {"Life105HeaderHasForbiddenLetters", "#Life 1.05", false},
    {"Life105HeaderInCapitals", "#LIFE 1.05", true},
    {"HashCapitalLAlone", "#L", true},
    {"HashCapitalLAfterHash", "##L", true},
    {"HashSpaceCapitalL", "# L", false},
    {"CapitalLBeforeHash", "L#", false},
    {"HashSmallL", "#l", false},
    {"PositionLineWithoutZero", "#P -1 -1", false},
    {"PositionLineWithZero", "#P -10 -1", true},
    {"RleLine", "bo$2bo$3o!", true},
    {"RleRunOfLiveCells", "3o!", true},
    {"Life105Dots", "..*", true},
    {"Life105CapitalO", ".O.", true},
    {"CapitalOs", "OOO", true},
    {"Asterisks", "**", true},
    {"TerminatorAlone", "!", false},
    {"Empty", "", false},
    {"ProseWithFullStop", "The end.", false},
    {"CapitalsWithFullStop", "THE END.", true},
    {"CyrillicCapitalsWithFullStop", "\xCA\xB2\xCD\xC5\xD6\xDC.", true},   // КІНЕЦЬ.
    {"CyrillicProseWithMarkers", "\xCA\xB3\xED\xE5\xF6\xFC bo.", false},   // Кінець bo.
    {"YearWithZero", "2010", true},
    {"DollarAndDigit", "$5", true},
    {"CapitalBThenSmallOs", "Boo!", true},
    {"LatinSmallO", "o", true},
    {"CyrillicSmallO", "\xEE", false},
    {"CyrillicSmallOBesideMarker", "O\xEE", false},
    {"CyrillicCapitalOIsNoMarker", "\xCE", false},
    {"CyrillicCapitalOBesideMarker", "\xCE.", true},
    {"ForbiddenAfterMarkers", "OOO x", false},
    {"ForbiddenBeforeMarkers", "x OOO", false},
    {"ForbiddenInFirstBlockOfSixteen", "x...................", false},
    {"ForbiddenAfterLastBlockOfSixteen", "...................x", false},
    {"HashCapitalLAcrossBlocksOfSixteen", "!!!!!!!!!!!!!!!#L!!!", true},
    {"HashAndCapitalLApart", "#!!!!!!!!!!!!!!!!!!L", false},
    {"ClosingParenthesisAlone", ")", false},
    {"ClosingParenthesisWithMarker", "2o)", true},
    {"OpeningParenthesisWithMarker", "(2o", false},
    {"NulAndHighBytesAreNeutral", "\0\x80\xDF\xB4O"sv, true},
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class PatternLineCase : public testing::TestWithParam<LineCase> {};

TEST_P(PatternLineCase, Classifies)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(IsPatternLine(c.line), c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Lines, PatternLineCase, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The sixty-five forbidden bytes, listed independently of the classifier's table.
const std::string_view kForbidden =
    "acdefghijklmnpqrstuvwxyz"                                            // small Latin but b, o
    ":/[];,(@\\"                                                          // punctuation
    "\xE9\xF6\xF3\xEA\xE5\xED\xE3\xF8\xF9\xE7\xF5\xBF"                  // й ц у к е н г ш щ з х ї
    "\xF4\xB3\xE2\xE0\xEF\xF0\xEE\xEB\xE4\xE6\xBA"                      // ф і в а п р о л д ж є
    "\xFF\xF7\xF1\xEC\xE8\xF2\xFC\xE1\xFE";                             // я ч с м и т ь б ю
const std::string_view kSingleMarkers = "$.*o0bO";

bool Contains(std::string_view set, int byte)
{
    return set.find(static_cast<char>(byte)) != std::string_view::npos;
}

// Every byte value in four positions: alone (only a single-byte marker makes a pattern line),
// before or after a marker (only a forbidden byte makes it prose), and after "#" (where "L" is
// a marker too). This covers the allowed neighbours of the forbidden letters as well: "ґ" $B4,
// "ё" $B8, "ъ" $FA, "ы" $FB, "э" $FD, every capital letter, ")".
TEST(PatternLineBytes, EveryByteHasItsClass)
{
    ASSERT_EQ(kForbidden.size(), 65u);
    for (int byte = 0; byte < 256; ++byte) {
        const std::string alone(1, static_cast<char>(byte));
        const bool forbidden = Contains(kForbidden, byte);
        const bool marker = Contains(kSingleMarkers, byte);
        EXPECT_EQ(IsPatternLine(alone), marker) << "byte " << byte;
        EXPECT_EQ(IsPatternLine("." + alone), !forbidden) << "byte " << byte;
        EXPECT_EQ(IsPatternLine(alone + "."), !forbidden) << "byte " << byte;
        EXPECT_EQ(IsPatternLine("#" + alone), !forbidden && (marker || byte == 'L'))
            << "byte " << byte;
    }
}

// A long line is judged on all its bytes: a forbidden byte at the very end still decides.
TEST(PatternLineBytes, LongLineIsReadToItsEnd)
{
    std::string line(1 << 20, 'O');
    EXPECT_TRUE(IsPatternLine(line));
    line.back() = 'x';
    EXPECT_FALSE(IsPatternLine(line));
    std::string marked(1 << 20, '!');
    marked.replace(marked.size() - 2, 2, "#L");
    EXPECT_TRUE(IsPatternLine(marked));
}



// Lines of a collection shown as UTF-8, in real UTF-8 bytes: characters are judged, so a letter
// of any script, capital or small, makes prose; other characters beyond ASCII are neither; ASCII
// is judged as ever. Each line's Windows-1251 answer shows what reading its bytes would say.
struct Utf8Case {
    const char* name;
    std::string_view line;
    bool pattern;       // in a UTF-8 collection
    bool asBytes;       // the same bytes in a Windows-1251 collection
};

const Utf8Case kUtf8Lines[] = {
    {"UkrainianProse", "\xD0\xA0\xD0\xB0\xD0\xB4\xD0\xB0 \xD0\xB1\xD0\xB0\xD1\x87\xD0\xB8\xD1\x82\xD0\xB8.", false, true},   // Рада бачити.
    {"RussianProse", "\xD0\xAD\xD1\x82\xD0\xBE \xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C.", false, true},   // Это Жизнь.
    {"CyrillicCapitals", "\xD0\x9A\xD0\x86\xD0\x9D\xD0\x95\xD0\xA6\xD0\xAC.", false, true},   // КІНЕЦЬ.
    {"GreekLetter", "\xCE\xB1 .*.", false, true},   // α .*.
    {"CjkLetter", "\xE4\xB8\xAD.", false, false},     // 中.
    {"ArrowIsNoLetter", "\xE2\x86\x92 .*.", true, false},   // → .*.
    {"DegreeSignIsNoLetter", "3\xC2\xB0.", true, true},   // 3°.
    {"AsciiPatternLine", "bo$2bo$3o!", true, true},
    {"AsciiProse", "The end.", false, false},
    {"NoMarker", "\xE2\x80\x94", false, false},   // —
};

void PrintTo(const Utf8Case& c, std::ostream* out)
{
    *out << c.name;
}

class PatternLineUtf8Case : public testing::TestWithParam<Utf8Case> {};

TEST_P(PatternLineUtf8Case, ClassifiesCharacters)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(IsPatternLine(c.line, TTextEncoding::Utf8), c.pattern);
    EXPECT_EQ(IsPatternLine(c.line, TTextEncoding::Windows1251), c.asBytes);
    EXPECT_EQ(IsPatternLine(c.line), c.asBytes);
}

INSTANTIATE_TEST_SUITE_P(Lines, PatternLineUtf8Case, testing::ValuesIn(kUtf8Lines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
