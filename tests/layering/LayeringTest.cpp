// Includes point down only: app and tools above gameplay above framework above platform,
// and inside the platform the floors of IncludeRules.cpp.
#include "layering/IncludeRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Layering, NoIncludeInTheTreePointsUp) {
    const auto violations = Layering::CheckTree(Layering::Floors(), SANDART_REPOSITORY_DIR);
    std::string report;
    for (const auto& v : violations) {
        report += Layering::Describe(v) + "\n";
    }
    EXPECT_TRUE(violations.empty()) << report;
}

TEST(Layering, JudgesEachIncludeByTheFloorsOfBothEnds) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"src/gameplay/Player.cpp", "#include \"platform/engine/scene/Runtime.h\"", true},
        {"src/gameplay/Player.cpp", "#include \"meta/game_core/LevelInfo.h\"", true},
        {"src/meta/game_core/LevelInfo.h", "#include \"gameplay/Player.h\"", false},
        {"src/core/utils/Event.h", "#include \"meta/game_core/LevelInfo.h\"", true},  // one floor
        {"src/platform/di/Container.h", "#include \"core/utils/Event.h\"", false},
        {"src/platform/reflect/ValueType.h", "#include \"platform/math/Vector3.h\"", true},
        {"src/platform/reflect/ValueType.h", "#include \"platform/object/Object.h\"", true},
        {"src/platform/reflect/ValueType.h", "#include \"platform/engine/scene/Runtime.h\"", false},
        {"src/platform/rx/Subject.h", "#include \"platform/rx_frame/FrameTimers.h\"", false},
        {"src/platform/rx_frame/FrameTimers.h", "#include \"platform/rx/Subject.h\"", true},
        {"src/platform/engine/ui/UIEvent.h", "#include \"platform/rx/Subject.h\"", true},
        {"src/gameplay/Player.cpp", "  #  include \"app/HeadlessRunner.h\"", false},
        {"app/main.cpp", "#include \"gameplay/Player.h\"", true},
        {"src/platform/engine/scene/Runtime.cpp", "#include <SDL.h>", false},
        {"app/main.cpp", "#include <SDL2/SDL.h>", false},
        {"src/platform/render/SdlFrontend.cpp", "#include <SDL.h>", true},
        {"src/platform/web/WebClient.cpp", "#include <curl/curl.h>", true},
        {"src/platform/assets/Catalog.cpp", "#include <curl/curl.h>", false},
        {"src/platform/render/DebugConsole.cpp", "#include <backends/imgui_impl_sdl.h>", true},
        {"src/meta/game_core/DebugGame.cpp", "#include <imgui.h>", false},
        {"app/HeadlessRunner.cpp", "#include <backends/imgui_impl_sdl.h>", false},
        {"src/platform/web/WebClient.h", "#include \"platform/rx_frame/MainThreadDispatcher.h\"", true},
        {"src/platform/rx_frame/FrameTimers.cpp", "#include \"platform/web/WebClient.h\"", false},
        {"src/core/commands/ActionCommand.cpp", "#include \"platform/web/WebClient.h\"", true},
        {"src/gameplay/Player.cpp", "#include <vector>", true},
    };
    for (const Case& c : cases) {
        const auto violations = Layering::CheckFile(Layering::Floors(), c.file, std::string("// a\n") + c.include);
        EXPECT_EQ(violations.empty(), c.allowed) << c.file << " " << c.include;
        if (!violations.empty()) {
            EXPECT_EQ(violations[0].line, 2) << c.include;
            EXPECT_EQ(violations[0].file, c.file);
        }
    }
}

TEST(Layering, AFileUnderSrcOutsideEveryFloorIsNamed) {
    const auto violations =
        Layering::CheckFile(Layering::Floors(), "src/platform/engine/Loose.h", "#include <vector>\n");
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_NE(violations[0].message.find("no floor"), std::string::npos);
    EXPECT_TRUE(Layering::CheckFile(Layering::Floors(), "tests/Anything.cpp", "#include \"gameplay/Player.h\"\n").empty());
}

}  // namespace
