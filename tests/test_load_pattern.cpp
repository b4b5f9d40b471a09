// LoadPattern: the verdict on real files, the one reader it hands a file to, and its failures.

#include "app/Globals.h"
#include "components/CellDraw.h"
#include "document/LoadPattern.h"
#include "document/ReadLife105.h"
#include "document/ReadRle.h"
#include "platform/EInOutError.h"
#include "support/PatternBoard.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TVerdictCase {
    const char* Name;
    std::string Text;
    TPatternFormat Verdict;
};

void PrintTo(const TVerdictCase& c, std::ostream* out)
{
    *out << c.Name;
}

class Verdicts : public testing::TestWithParam<TVerdictCase> {};

TEST_P(Verdicts, FollowTheCharactersInTheFile)
{
    const TVerdictCase& c = GetParam();
    TempFolder folder;
    EXPECT_EQ(DetectPatternFormat(folder.Write("1.lif", c.Text)), c.Verdict);
}

constexpr auto Rle = TPatternFormat::Rle;
constexpr auto Life105 = TPatternFormat::Life105;
constexpr auto None = TPatternFormat::None;

const TVerdictCase kVerdictCases[] = {
    {"Glider", "bo$2bo$3o!", Rle},
    {"RleCharactersOnDifferentLines", "x = 3, y = 3\r\nb$\r\n2\r\n3o!\r\n", Rle},
    {"NoSmallB", "2o$2o!", None},
    {"NoDollarNoSmallB", "3o!", None},
    {"NoDollar", "bo2bo3o!", None},
    {"EndMarkLeftToTheProse", "bo$2bo$3o", None},
    {"CapitalO", "bO$2bO$3O!", None},
    {"AsteriskPairs", ".*.", Life105},
    {"OnePairOnly", "..*", None},
    {"PairsOnDifferentLines", "..*\n*..", Life105},
    {"CapitalOPairs", ".O.", Life105},
    {"SmallOPairs", ".o.", Life105},
    {"ZeroPairs", ".0.", Life105},
    {"PairsOfTwoKinds", ".*\no.", None},
    {"NoFullStop", "***\n*\n**", None},
    {"NoPairAcrossLines", "*.\n*\n", None},
    {"BothFormatsGiveRle", "bo$2bo$3o!\n.*.", Rle},
    {"EmptyFile", "", None},
    {"BlanksOnly", " \r\n\t\n\n", None},
    {"OtherBytes", std::string("\x00\xFF\xB8.\x98*", 6), None},
};

INSTANTIATE_TEST_SUITE_P(Cases, Verdicts, testing::ValuesIn(kVerdictCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// What the Open command leaves a view at before it loads the pattern.
void ExpectUntouched(const TCellDraw& view)
{
    EXPECT_EQ(view.width(), 0);
    EXPECT_EQ(view.height(), 0);
    EXPECT_EQ(view.BoardWidth(), 320);
    EXPECT_EQ(view.BoardHeight(), 240);
    EXPECT_EQ(LiveCells(view), TCellSet{});
}

TEST(LoadPattern, HandsRleToTheRleReader)
{
    TempFolder folder;
    TestBoard board(3);
    // Decoded as Life 1.05 the second line would give a board 12 columns wide.
    LoadAndShow(folder.Write("3.lif", "bo$2bo$3o!\r\n.*.........\r\n"), 3);
    ExpectBoard(board.View(), 7, 5, {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});
}

TEST(LoadPattern, HandsLife105ToTheLife105Reader)
{
    TempFolder folder;
    TestBoard board(2);
    LoadAndShow(folder.Write("2.lif", "#Life 1.05\r\n.*.\r\n..*\r\n***\r\n"), 2);
    ExpectBoard(board.View(), 5, 6, {{2, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});
}

// A missing file and a file in neither notation leave the view alone.
TEST(LoadPattern, MissingOrUnknownFileTouchesNothing)
{
    TempFolder folder;
    TestBoard board;
    LoadAndShow(folder / "1.lif", 1);
    ExpectUntouched(board.View());
    LoadAndShow(folder.Write("1.lif", "3o!\n..*"), 1);
    ExpectUntouched(board.View());
}

// Both views of a board the size a new view holds end up sized to it, in whichever notation.
TEST(LoadPattern, BoardOfTheNewViewsSizeIsSizedToIt)
{
    TempFolder folder;
    TestBoard board(1);
    LoadAndShow(folder.Write("1.lif", "o237$315bo!"), 1);
    ExpectBoard(board.View(), 320, 240, {{1, 1}, {316, 238}});
}

// A file whose reading fails mid-way raises before any reader or transfer.
TEST(LoadPattern, FailingReadRaisesAndLeavesTheViewAlone)
{
    // /proc/self/mem exists and opens, but reading it from its start fails.
    if (::access("/proc/self/mem", R_OK) != 0)
        GTEST_SKIP() << "no /proc/self/mem";
    TestBoard board;
    EXPECT_THROW(LoadAndShow("/proc/self/mem", 1), EInOutError);
    ExpectUntouched(board.View());
    EXPECT_THROW(ReadRle("/proc/self/mem"), EInOutError);
    EXPECT_THROW(ReadLife105("/proc/self/mem"), EInOutError);
    ExpectUntouched(board.View());
}

// A file that cannot be opened raises before anything is transferred.
TEST(LoadPattern, FailingOpenRaisesAndLeavesTheViewAlone)
{
    TempFolder folder;
    TestBoard board;
    struct Context {
        std::string path;
    } context{folder.Write("1.lif", "bo$2bo$3o!")};
    ASSERT_EQ(::chmod(context.path.c_str(), 0), 0);
    const int result = RunWithoutPrivileges(
        [](void* data) {
            const std::string& path = static_cast<Context*>(data)->path;
            int failures = 0;
            const std::function<void()> calls[] = {[&] { LoadAndShow(path, 1); }, [&] { ReadRle(path); },
                                                    [&] { ReadLife105(path); }};
            for (const std::function<void()>& call : calls) {
                try {
                    call();
                    ++failures;
                } catch (const EInOutError&) {
                }
            }
            const TCellDraw& view = *BoardViews[1];
            if (view.width() != 0 || view.BoardWidth() != 320)
                ++failures;
            return failures;
        },
        &context);
    EXPECT_EQ(result, 0);
}

} // namespace
