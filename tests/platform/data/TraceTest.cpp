// The trace file: each event is on disk, whole, as soon as it is written.
#include "platform/data/Trace.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A run killed after a write finds every event written so far, each a whole line.
TEST(Trace, EachEventIsOnDiskWholeBeforeTheFileCloses) {
    const auto file = std::filesystem::temp_directory_path() / "sandart-trace-test.jsonl";
    std::string error;
    ASSERT_TRUE(Engine::Trace::Open(file, error)) << error;
    Engine::Trace::Write("first", {{"text", std::string(10000, 'x')}});
    Engine::Trace::Write("second");
    const std::vector<std::string> lines = LinesOf(file);  // read while still open
    Engine::Trace::Close();
    std::filesystem::remove(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["type"], "first");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["type"], "second");
}

// A full disk ends the trace at the refused write instead of leaving a hole in it.
TEST(Trace, AWriteTheFileRefusesEndsTheTrace) {
    std::string error;
    ASSERT_TRUE(Engine::Trace::Open("/dev/full", error)) << error;
    EXPECT_TRUE(Engine::Trace::IsActive());
    Engine::Trace::Write("refused");
    EXPECT_FALSE(Engine::Trace::IsActive());
    Engine::Trace::Close();
}

}  // namespace
