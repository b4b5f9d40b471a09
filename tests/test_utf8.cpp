// The check that tells a UTF-8 collection from an 8-bit one, fed line after line.

#include "platform/Utf8.h"
#include "support/Utf8Model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct Utf8Case {
    const char* name;
    std::vector<std::string> lines;
    bool valid;
    bool multiByte;
};

const Utf8Case kCases[] = {
    {"NoLines", {}, true, false},
    {"PlainAscii", {"A glider:", "bo$2bo$3o!", std::string(100, 'x')}, true, false},
    {"AsciiControlBytesAndDel", {"a\tb\x01\x7f"s, "\0z"s}, true, false},
    {"UkrainianInUtf8", {"Привіт, світе!"}, true, true},
    {"OneMultiByteCharacterAfterLongAscii", {std::string(1000, 'a') + "é"}, true, true},
    {"EveryLength", {"\x7f \xc2\x80 \xdf\xbf \xe0\xa0\x80 \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf"}, true, true},
    {"UkrainianInWindows1251", {"\xcf\xf0\xe8\xe2\xb3\xf2"}, false, false},
    {"Windows1251AfterValidUtf8", {"Привіт", "\xf1\xe2\xb3\xf2"}, false, true},
    {"LoneContinuationByte", {"a\x80"}, false, false},
    {"OverlongTwoBytes", {"\xc0\xaf"}, false, false},
    {"OverlongThreeBytes", {"\xe0\x80\xaf"}, false, false},
    {"OverlongFourBytes", {"\xf0\x80\x80\xaf"}, false, false},
    {"Surrogate", {"\xed\xa0\x80"}, false, false},
    {"PastU10FFFF", {"\xf4\x90\x80\x80"}, false, false},
    {"LeadByteF5", {"\xf5\x80\x80\x80"}, false, false},
    {"SequenceCutByTheLineEnd", {"ab\xd0", "\x9f"}, false, false},
    {"MissingContinuationInside", {"\xe2\x82x"}, false, false},
};

void PrintTo(const Utf8Case& c, std::ostream* out)
{
    *out << c.name;
}

class Utf8CheckTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8CheckTest, TellsValidTextWithMultiByteCharacters)
{
    const Utf8Case& c = GetParam();
    TUtf8Check check;
    for (const std::string& line : c.lines)
        check.Feed(line);
    EXPECT_EQ(check.Valid(), c.valid);
    EXPECT_EQ(check.IsUtf8(), c.valid && c.multiByte);
    if (c.valid) {
        EXPECT_EQ(check.HasMultiByte(), c.multiByte);
    }
}

INSTANTIATE_TEST_SUITE_P(, Utf8CheckTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

// Every position of a malformed byte against the eight-byte steps over plain ASCII.
TEST(Utf8Check, FindsAMalformedByteAtEveryPlace)
{
    for (std::size_t at = 0; at < 24; ++at) {
        std::string line(24, 'a');
        line[at] = '\xff';
        TUtf8Check check;
        check.Feed(line);
        EXPECT_FALSE(check.Valid()) << "at " << at;
    }
}

// Random lines of well-formed characters at the edges of their lengths, now and then a stray
// byte among them, against the plain model.
TEST(Utf8Check, MatchesThePlainModelOnRandomLines)
{
    static const char* const kCharacters[] = {"a", " ", "\x7f", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf",
                                              "\xee\x80\x80", "\xef\xbf\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf"};
    static const unsigned char kStrays[] = {0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0, 0xe1,
                                            0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf4, 0xf5, 0xff};
    std::mt19937 random(20261222);
    int valid = 0;
    for (int n = 0; n < 20000; ++n) {
        std::vector<std::string> lines(1 + random() % 3);
        for (std::string& line : lines)
            for (int length = static_cast<int>(random() % 8); length > 0; --length)
                line += random() % 40 == 0 ? std::string(1, static_cast<char>(kStrays[random() % std::size(kStrays)]))
                                           : kCharacters[random() % std::size(kCharacters)];
        TUtf8Check check;
        for (const std::string& line : lines)
            check.Feed(line);
        const TModelUtf8 model = ModelUtf8({lines.begin(), lines.end()});
        ASSERT_EQ(check.Valid(), model.Valid) << testing::PrintToString(lines);
        ASSERT_EQ(check.IsUtf8(), model.Valid && model.MultiByte) << testing::PrintToString(lines);
        valid += model.Valid && model.MultiByte;
    }
    EXPECT_GT(valid, 500);   // the valid side is reached too
}

} // namespace
