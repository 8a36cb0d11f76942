// The install tree: `cmake --install` of this build into a temporary prefix, and the installed
// executable run from elsewhere, finding its module and content from where it lies.
#include "app/ShellCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

using AppTesting::Output;
using AppTesting::RunShell;

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("sandart-install-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir / "elsewhere");
        const Output installed = RunShell(std::string("'") + SANDART_CMAKE_COMMAND + "' --install '" + SANDART_BUILD_DIR +
                                          "' --prefix '" + (m_dir / "prefix").string() + "'");
        ASSERT_EQ(installed.status, 0) << installed.text;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // The installed executable with `arguments`, from a folder that holds nothing of the game.
    Output RunInstalled(const std::string& arguments) const {
        return RunShell("cd '" + (m_dir / "elsewhere").string() + "' && '" + (m_dir / "prefix" / "bin" / "sandart").string() +
                        "' " + arguments);
    }

    fs::path m_dir;
};

TEST_F(InstallTest, TheInstalledGamePlaysFromItsOwnContentAndSaysItsVersion) {
    const Output version = RunInstalled("--version");
    EXPECT_EQ(version.status, 0) << version.text;
    EXPECT_TRUE(std::regex_search(version.text, std::regex(R"(^sandart \d+\.\d+\.\d+\nbuild id: [0-9a-f]{40}\n)")))
        << version.text;

    const std::string play = "--headless --autoplay --levels 2 --seed 1 --data-dir '" + (m_dir / "data").string() + "'";
    const Output played = RunInstalled(play);
    EXPECT_EQ(played.status, 0) << played.text;
    EXPECT_TRUE(std::regex_search(played.text, std::regex("level 1 .*\n(.*\n)*level 2 "))) << played.text;
    // Drawing needs the installed module.
    const Output drawn = RunInstalled(play + " --screenshot-at 5 --screenshot '" + (m_dir / "shots").string() + "'");
    EXPECT_EQ(drawn.status, 0) << drawn.text;
    EXPECT_TRUE(fs::exists(m_dir / "shots")) << drawn.text;

    // The content is the installed copy, not the source tree's this build was made from.
    fs::remove(m_dir / "prefix" / "share" / "sandart" / "catalog.json");
    const Output broken = RunInstalled(play);
    EXPECT_NE(broken.status, 0) << broken.text;
    EXPECT_NE(broken.text.find("no asset catalogue is available"), std::string::npos) << broken.text;
}

}  // namespace
