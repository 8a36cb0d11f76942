// Includes point down only: app and tools above gameplay above framework above platform,
// and inside the platform and the framework the floors of IncludeRules.cpp, each platform
// folder one run of them.
#include "layering/IncludeRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Walks the real source tree instead of samples, so one upward include added in src/, app/ or
// tools/ fails it. The violations are joined into one text before the check, so a failing run
// lists them all with file and line.
TEST(Layering, NoIncludeInTheTreePointsUp) {
    const auto violations = Layering::CheckTree(Layering::Floors(), SANDART_REPOSITORY_DIR);
    std::string report;
    for (const auto& v : violations) {
        report += Layering::Describe(v) + "\n";
    }
    EXPECT_TRUE(violations.empty()) << report;
}

TEST(Layering, NoTwoPathsDifferOnlyInLetterCase) {
    std::string report;
    // The report doubles as the result: a collision adds a line, so an empty text means that no
    // two paths in the repository differ just by case.
    for (const std::string& collision : Layering::CaseCollisions(SANDART_REPOSITORY_DIR)) report += collision + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

// Builds a small tree in the build folder and checks what is reported and what is passed over. The
// disk under it must tell letter case apart, because otherwise the two panel headers would be one
// file and there would be nothing to find.
TEST(Layering, FindsPathsThatDifferOnlyInLetterCase) {
    const std::filesystem::path root = std::filesystem::path(SANDART_TEST_BINARY_DIR) / "case-collisions";
    // An ASSERT that fails below returns before the cleanup at the end, so files of an earlier run
    // may still be here and would change the result.
    std::filesystem::remove_all(root);
    // Two pairs should be found: the panel headers, and the folders Docs and docs. The pairs in
    // .git and in build also differ by case alone, but the first folder is hidden and the second
    // holds a CMakeCache.txt. Other.h has no twin.
    for (const char* file : {"ui/UIPanel.h", "ui/UiPanel.h", "ui/Other.h", "Docs/a.md", "docs/b.md", ".git/x", ".git/X",
                             "build/CMakeCache.txt", "build/a", "build/A"}) {
        // An output stream creates a file but not its folders, so the parent has to exist first.
        // Calling this again for a folder that is already there does no harm.
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "x";
    }
    const auto collisions = Layering::CaseCollisions(root);
    // Stops the test here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(collisions.size(), 2u);
    // The folders are reported as one collision of their own; a.md and b.md inside them have
    // different names and add nothing. Capitals sort before small letters, so Docs is the earlier
    // path and docs is the one named first in the text.
    EXPECT_EQ(collisions[0], "docs (also Docs)");
    EXPECT_EQ(collisions[1], "ui/UiPanel.h (also ui/UIPanel.h)");
    std::filesystem::remove_all(root);
}

TEST(Layering, JudgesEachIncludeByTheFloorsOfBothEnds) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    // Many rows come in pairs that try one edge in both directions: rx_frame may include rx, but
    // rx may not include rx_frame. The folder tree alone does not give the floor: src/ui may not
    // include meta/core/modules, while the deeper src/ui/modules may. Rows with angle brackets
    // check which folders may use a library, and <vector> stands for headers that are free to
    // everyone. The row with spaces around the # makes sure such a line is still read as an
    // include.
    const Case cases[] = {
        {"src/gameplay/Player.cpp", "#include \"platform/engine/scene/Runtime.h\"", true},
        {"src/gameplay/Player.cpp", "#include \"meta/game_core/LevelInfo.h\"", true},
        {"src/meta/game_core/LevelInfo.h", "#include \"gameplay/Player.h\"", false},
        {"src/core/utils/StringUtils.h", "#include \"meta/game_core/LevelInfo.h\"", false},
        {"src/platform/di/Container.h", "#include \"core/utils/StringUtils.h\"", false},
        {"src/core/commands/custom/LoadAssetsCommand.h", "#include \"shell/base/AssetsProvider.h\"", true},
        {"src/shell/base/AssetsProvider.h", "#include \"shell/LoadingController.h\"", false},
        {"src/shell/LoadingController.cpp", "#include \"meta/core/modules/ModulesController.h\"", true},
        {"src/ui/UIManager.h", "#include \"meta/core/modules/Module.h\"", false},
        {"src/ui/modules/UiPanelWithArgs.h", "#include \"meta/core/modules/ModuleUiPanel.h\"", true},
        {"src/meta/core/modules/DependedUiBase.h", "#include \"ui/UIManager.h\"", true},
        {"src/meta/core/modules/ModulesLoader.cpp", "#include \"shell/LoaderConfigs.h\"", false},
        {"src/meta/game_core/GameCoreModule.h", "#include \"shell/LoadingController.h\"", false},
        {"src/meta/game_core/states/MenuState.h", "#include \"meta/game_core/panels/MenuPanel.h\"", true},
        {"src/meta/game_core/panels/MenuPanel.h", "#include \"meta/game_core/states/MenuState.h\"", false},
        {"src/platform/reflect/ValueType.h", "#include \"platform/math/Vector3.h\"", true},
        {"src/platform/reflect/ValueType.h", "#include \"platform/object/Object.h\"", true},
        {"src/platform/reflect/ValueType.h", "#include \"platform/engine/scene/Runtime.h\"", false},
        {"src/platform/rx/Subject.h", "#include \"platform/rx_frame/FrameTimers.h\"", false},
        {"src/platform/rx_frame/FrameTimers.h", "#include \"platform/rx/Subject.h\"", true},
        {"src/platform/engine/ui/UIEvent.h", "#include \"platform/rx/Subject.h\"", true},
        {"src/gameplay/Player.cpp", "  #  include \"app/Runner.h\"", false},
        {"app/main.cpp", "#include \"gameplay/Player.h\"", true},
        {"src/platform/engine/scene/Runtime.cpp", "#include <SDL.h>", false},
        {"app/main.cpp", "#include <SDL2/SDL.h>", false},
        {"src/platform/render/SdlFrontend.cpp", "#include <SDL.h>", true},
        {"src/platform/web/WebClient.cpp", "#include <curl/curl.h>", true},
        {"src/platform/assets/Catalog.cpp", "#include <curl/curl.h>", false},
        {"src/platform/audio/AudioOutput.cpp", "#include <AL/alc.h>", true},
        {"src/audio/AudioManager.cpp", "#include <AL/al.h>", false},
        {"src/platform/assets/AssetStore.cpp", "#include <sndfile.h>", false},
        {"src/platform/audio/AudioClip.cpp", "#include \"platform/assets/AssetDecoder.h\"", true},
        {"src/platform/assets/AssetStore.cpp", "#include \"platform/audio/AudioClip.h\"", false},
        {"src/platform/render/DebugConsole.cpp", "#include <backends/imgui_impl_sdl.h>", true},
        {"src/meta/game_core/DebugGame.cpp", "#include <imgui.h>", false},
        {"app/Runner.cpp", "#include <backends/imgui_impl_sdl.h>", false},
        {"src/platform/web/WebClient.h", "#include \"platform/rx_frame/MainThreadDispatcher.h\"", true},
        {"src/platform/rx_frame/FrameTimers.cpp", "#include \"platform/web/WebClient.h\"", false},
        {"src/core/commands/ActionCommand.cpp", "#include \"platform/web/WebClient.h\"", true},
        {"src/gameplay/Player.cpp", "#include <vector>", true},
    };
    for (const Case& c : cases) {
        const auto violations = Layering::CheckFile(Layering::Floors(), c.file, std::string("// a\n") + c.include);
        EXPECT_EQ(violations.empty(), c.allowed) << c.file << " " << c.include;
        // Allowed rows have no entry to look at. A row that should be refused but was not has
        // already failed above, and the guard keeps the loop going to the next row.
        if (!violations.empty()) {
            EXPECT_EQ(violations[0].line, 2) << c.include;
            EXPECT_EQ(violations[0].file, c.file);
        }
    }
}

// The included header is harmless, so the one violation must come from the place of the file
// itself. A path under tests/ has no floor either, yet it gives no violation, even with an include
// of gameplay.
TEST(Layering, AFileUnderSrcOutsideEveryFloorIsNamed) {
    const auto violations =
        Layering::CheckFile(Layering::Floors(), "src/platform/engine/Loose.h", "#include <vector>\n");
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_NE(violations[0].message.find("no floor"), std::string::npos);
    EXPECT_TRUE(Layering::CheckFile(Layering::Floors(), "tests/Anything.cpp", "#include \"gameplay/Player.h\"\n").empty());
}

TEST(Layering, EachPlatformFolderHoldsOneUnbrokenRunOfFloors) {
    // The list also holds files of app/, tools/ and the rest of src/; the second argument limits
    // the check to folders below src/platform.
    const auto splits =
        Layering::CheckRuns(Layering::Floors(), "src/platform", Layering::SourceFiles(SANDART_REPOSITORY_DIR));
    std::string report;
    for (const auto& s : splits) {
        report += s.message + "\n";
    }
    EXPECT_TRUE(splits.empty()) << report;
}

TEST(Layering, AFolderAroundAnotherFoldersFloorIsNamedWithThatFloor) {
    // Made-up floors, bottom first, so the expected splits do not depend on the real order.
    // Counted from 0, the folders under rx hold floors 0 and 3, and those under engine hold 1, 2
    // and 4, so the two interleave.
    const std::vector<Layering::Floor> floors = {
        {"rx base", {"src/p/rx"}},
        {"engine scene", {"src/p/engine/scene"}},
        {"engine ui", {"src/p/engine/ui"}},
        {"frame rx", {"src/p/rx/frame"}},
        {"ui widgets", {"src/p/engine/ui/widgets"}},
        {"framework", {"src/core"}},
    };
    using Splits = std::vector<std::pair<std::string, std::string>>;  // folder, floor in between
    struct Case {
        const char* what;
        std::vector<std::string> files;
        Splits expected;
    };
    // In the second case src/p/rx has files on floors 0 and 3, so floors 1 and 2 lie in between,
    // and "engine ui" is named although no file is on it. In the fourth, src/p/engine spans 1 to
    // 4: floor 2 belongs to a folder inside it and is no split, but floor 3 belongs to rx and is.
    const Case cases[] = {
        {"folders in the order", {"src/p/rx/A.h", "src/p/engine/scene/B.h", "src/p/engine/ui/C.h"}, {}},
        {"a folder around two floors of another",
         {"src/p/rx/A.h", "src/p/rx/frame/B.h", "src/p/engine/scene/C.h"},
         {{"src/p/rx", "engine scene"}, {"src/p/rx", "engine ui"}}},
        {"every depth",
         {"src/p/engine/ui/A.h", "src/p/engine/ui/widgets/B.h"},
         {{"src/p/engine", "frame rx"}, {"src/p/engine/ui", "frame rx"}}},
        {"a floor of its own without files is no gap, another folder's is",
         {"src/p/engine/scene/A.h", "src/p/engine/ui/widgets/B.h"},
         {{"src/p/engine", "frame rx"}}},
        {"a file of no floor is left to CheckFile", {"src/p/rx/A.h", "src/p/loose/B.h", "src/p/engine/ui/C.h"}, {}},
    };
    for (const Case& c : cases) {
        // The pairs are compared as a sequence, so the order counts as well: an outer folder comes
        // before an inner one, and a lower floor in between before a higher one.
        Splits found;
        for (const auto& s : Layering::CheckRuns(floors, "src/p", c.files)) {
            found.emplace_back(s.folder, s.between);
            // The wording of the message is left free, but it has to name both the folder and the
            // floor that splits it.
            EXPECT_NE(s.message.find(s.folder), std::string::npos) << s.message;
            EXPECT_NE(s.message.find(s.between), std::string::npos) << s.message;
        }
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

}  // namespace
