// The exporter's outputs for every sample collection, held byte for byte: the JSON and the
// pictures of the document as opened, every board's picture, and the document after 120
// generations. A change anywhere between the file and the window that alters what a reader sees
// shows here first. tests/golden/ holds the outputs as the viewer gave them when they were made.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = GRIDSCRIBE_SOURCE_DIR;

// Runs the exporter on a sample with `arguments`, each "{}" in them standing for the output folder.
void Render(const std::string& sample, std::vector<std::string> arguments, const fs::path& out)
{
    QStringList list{QStringLiteral("--quiet")};
    for (std::string& argument : arguments) {
        if (const auto at = argument.find("{}"); at != std::string::npos)
            argument.replace(at, 2, out.string());
        list.append(QString::fromStdString(argument));
    }
    list.append(QString::fromStdString((kSource / "samples" / (sample + ".txt")).string()));
    QProcess process;
    process.start(QStringLiteral(GRIDSCRIBE_RENDER), list);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Every file the golden folder holds for the sample is made again and compared, and nothing more
// is made.
void ExpectSameFiles(const fs::path& golden, const fs::path& made)
{
    std::vector<fs::path> expected, got;
    for (const auto& entry : fs::recursive_directory_iterator(golden))
        if (entry.is_regular_file())
            expected.push_back(fs::relative(entry.path(), golden));
    for (const auto& entry : fs::recursive_directory_iterator(made))
        if (entry.is_regular_file())
            got.push_back(fs::relative(entry.path(), made));
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    for (const fs::path& file : expected)
        EXPECT_TRUE(ReadBytes((golden / file).string()) == ReadBytes((made / file).string())) << file << " differs from " << (golden / file);
}

class SampleOutputs : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleOutputs, AreByteForByteAsHeld)
{
    const std::string sample = GetParam();
    TempFolder folder;
    const fs::path out = fs::path(folder.Path()) / sample;
    fs::create_directories(out / "boards");
    Render(sample, {"--json", "{}/open.json", "--png", "{}/open.png", "--boards", "{}/boards"}, out);
    Render(sample, {"--generations", "120", "--json", "{}/run120.json", "--png", "{}/run120.png"}, out);
    ExpectSameFiles(kSource / "tests" / "golden" / sample, out);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleOutputs,
                         ::testing::Values("glider-gun-rle", "glider-ukrainian-cp1251", "oscillators-life105",
                                           "spaceships-rle"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
