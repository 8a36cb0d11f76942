// The executable opens the SDL frontend's module only for a run that draws.
#include "app/ShellCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using AppTesting::Output;
using AppTesting::RunShell;

bool HasPicture(const fs::path& dir) {
    // With an error code, a folder that does not exist gives an empty iteration instead of an
    // exception, so the answer is false. The check on the refused run relies on this.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".png") return true;
    }
    return false;
}

class FrontendModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes that run side by side out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("sandart-frontend-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The error code keeps a failed removal from throwing, so clean-up cannot fail a test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A short headless run of `executable`, with screenshots into `shots` when given.
    std::string Command(const std::string& executable, const std::string& shots = "") const {
        // The run's data goes inside the test's own folder, so TearDown removes it too.
        std::string command = executable + " --headless --frames 3 --seed 1 --data-dir " + (m_dir / "data").string();
        if (!shots.empty()) command += " --screenshot-every 1 --screenshot " + (m_dir / shots).string();
        return command;
    }

    fs::path m_dir;
};

TEST_F(FrontendModuleTest, TheExecutableStartsWithoutSdl) {
    // What the dynamic loader maps before main, without running it.
    const Output mapped = RunShell(std::string("LD_TRACE_LOADED_OBJECTS=1 ") + SANDART_EXECUTABLE);
    ASSERT_EQ(mapped.status, 0) << mapped.text;
    // Finding libc proves that the loader really printed its list; without that, the absence of
    // the other libraries would mean nothing.
    EXPECT_NE(mapped.text.find("libc.so"), std::string::npos) << mapped.text;
    for (const char* library : {"libSDL2", "libfontconfig"}) {
        EXPECT_EQ(mapped.text.find(library), std::string::npos) << library << " is mapped at the start";
    }
}

TEST_F(FrontendModuleTest, PicturesComeFromTheModuleAndARunWithoutItSaysSo) {
    const Output drawn = RunShell(Command(SANDART_EXECUTABLE, "shots"));
    EXPECT_EQ(drawn.status, 0) << drawn.text;
    EXPECT_TRUE(HasPicture(m_dir / "shots")) << drawn.text;

    // Away from its lib/ folder the executable still plays headless, but cannot draw.
    fs::create_directories(m_dir / "bin");
    const fs::path moved = m_dir / "bin" / "sandart";
    // Only the executable is copied, so no module lies beside it.
    fs::copy_file(SANDART_EXECUTABLE, moved);
    const Output played = RunShell(Command(moved.string()));
    EXPECT_EQ(played.status, 0) << played.text;
    // The same command as the run before, plus screenshots: asking for pictures is what turns exit
    // status 0 into 1.
    const Output refused = RunShell(Command(moved.string(), "refused"));
    EXPECT_EQ(refused.status, 1) << refused.text;
    EXPECT_NE(refused.text.find("cannot open the frontend module"), std::string::npos) << refused.text;
    EXPECT_NE(refused.text.find("libsandart_frontend.so"), std::string::npos) << refused.text;
    EXPECT_FALSE(HasPicture(m_dir / "refused"));
}

}  // namespace
