// Reading rule texts and writing them back.

#include "life/Rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RuleCase {
    const char* Name;
    const char* Text;
    const char* Canonical;   // nullptr: refused
    const char* Message;     // a part of the refusal's message
};

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, ReadAsExpected)
{
    const RuleCase& c = GetParam();
    if (c.Canonical) {
        EXPECT_EQ(life::RuleText(life::ParseRule(c.Text)), c.Canonical);
        return;
    }
    try {
        life::ParseRule(c.Text);
        FAIL() << "accepted";
    } catch (const life::RuleError& error) {
        EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
}

const RuleCase kRuleCases[] = {
    {"Conway", "B3/S23", "B3/S23", nullptr},
    {"LowerCase", "b36/s23", "B36/S23", nullptr},
    {"MixedCaseSurvivalFirst", "s23/B36", "B36/S23", nullptr},
    {"NoSurvival", "B2/S", "B2/S", nullptr},
    {"NoBirth", "B/S012345678", "B/S012345678", nullptr},
    {"DigitsInAnyOrderAndRepeated", "B863/S4433", "B368/S34", nullptr},
    {"SurroundingBlanks", "  B3/S23\r\n", "B3/S23", nullptr},
    {"OldSurvivalSlashBirth", "23/3", "B3/S23", nullptr},
    {"OldFormDayAndNight", "34678/3678", "B3678/S34678", nullptr},
    {"OldFormNoSurvival", "/2", "B2/S", nullptr},
    {"SurvivalOnNone", "B3/S0", "B3/S0", nullptr},
    {"BirthOnNoneRefused", "B03/S23", nullptr, "B0"},
    {"BirthOnNoneLowerCaseRefused", "b0/s", nullptr, "B0"},
    {"BirthOnNoneOldFormRefused", "23/03", nullptr, "B0"},
    {"NineIsNoCount", "B39/S23", nullptr, "cannot be read"},
    {"Empty", "", nullptr, "cannot be read"},
    {"NoSlash", "B3S23", nullptr, "cannot be read"},
    {"TwoSlashes", "B3/S23/", nullptr, "cannot be read"},
    {"SameLetterTwice", "B3/B23", nullptr, "cannot be read"},
    {"OneLetterOnly", "B3/23", nullptr, "cannot be read"},
    {"OtherLetter", "B3/S23V", nullptr, "cannot be read"},
    {"BoundedGridSuffix", "B3/S23:T100,100", nullptr, "cannot be read"},
    {"Word", "life", nullptr, "cannot be read"},
    {"BlankInside", "B3 /S23", nullptr, "cannot be read"},
};

INSTANTIATE_TEST_SUITE_P(Table, Rules, testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Rules, ConwayIsTheDefault)
{
    EXPECT_EQ(life::Rule{}, life::ParseRule("B3/S23"));
    EXPECT_EQ(life::RuleText(life::Rule{}), "B3/S23");
}

TEST(Rules, RefusalQuotesTheRule)
{
    try {
        life::ParseRule("B3/S2x");
        FAIL() << "accepted";
    } catch (const life::RuleError& error) {
        EXPECT_NE(std::string(error.what()).find("\"B3/S2x\""), std::string::npos) << error.what();
    }
}

}  // namespace
