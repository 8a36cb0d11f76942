// The content check with the catalogue: GUIDs in scenes and prefabs must be in the catalogue
// and of a fitting type, and each entry's file must hold what the catalogue says.
#include "platform/assets/ContentCheck.h"

#include "TempAssets.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/Component.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AssetsTest::Guid;
using AssetsTest::TempAssets;

// Its one field is a handle to a Prefab, which gives the content check a GUID in JSON together
// with the type that GUID has to resolve to.
class Launcher : public Engine::Component {
public:
    Engine::Handle<Engine::Prefab> m_projectile;
};

// Registration happens while this namespace-scope constant is initialised, so no test has to call
// it. The two strings must match the "type" and the field key that LauncherObject writes.
const bool registered = Reflect::Register<Launcher>("AssetsCheckLauncher").Field("m_projectile", &Launcher::m_projectile);

// Both arguments are pasted into the JSON without escaping, so a quote or backslash in them would
// break the document.
std::string LauncherObject(const std::string& name, const std::string& guid) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "AssetsCheckLauncher",
        "fields": { "m_projectile": { "guid": ")" + guid + R"(" } } } ] })";
}

// Writes four catalogued files whose two references the caller chooses: sceneTarget goes into
// Turret in the scene, prefabTarget into the Launcher prefab. Guid(2) and Guid(1) make both valid,
// since each names a prefab entry.
void WriteContent(const TempAssets& assets, const std::string& sceneTarget, const std::string& prefabTarget) {
    assets.WriteCatalog({{Guid(1), "Rock", "prefab", "prefabs/Rock.json"},
                         {Guid(2), "Launcher", "prefab", "prefabs/Launcher.json"},
                         {Guid(3), "Main", "scene", "scenes/Main.json"},
                         {Guid(4), "Notes", "text", "text/notes.txt"}});
    assets.Write("prefabs/Rock.json", R"({ "schema": 1, "kind": "prefab", "root": { "name": "Rock" } })");
    assets.Write("prefabs/Launcher.json",
                 R"({ "schema": 1, "kind": "prefab", "root": )" + LauncherObject("Launcher", prefabTarget) + " }");
    // A scene holds an "objects" array where a prefab holds a single "root", so the same object
    // text fits both.
    assets.Write("scenes/Main.json",
                 R"({ "schema": 1, "kind": "scene", "objects": [ )" + LauncherObject("Turret", sceneTarget) + " ] }");
    assets.Write("text/notes.txt", "notes");
}

// All fragments must occur in the same problem. With "a" in one message and "b" in another, {"a",
// "b"} is not found, which ties the file, the field and the GUID to one report.
bool AnyContains(const std::vector<std::string>& problems, const std::vector<std::string>& fragments) {
    for (const auto& p : problems) {
        bool all = true;
        for (const auto& f : fragments) all = all && p.find(f) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

TEST(ValidateContent, PassesContentWhoseReferencesAreAllInTheCatalogue) {
    TempAssets assets;
    WriteContent(assets, Guid(2), Guid(1));
    const std::vector<std::string> problems = Assets::ValidateContent(assets.Root());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(ValidateContent, FindsReferencesOutsideTheCatalogueOrOfTheWrongType) {
    TempAssets assets;
    // Guid(99) is in no entry, and Guid(4) is the text entry Notes, so the scene fails for an
    // unknown GUID and the prefab for a wrong type.
    WriteContent(assets, Guid(99), Guid(4));
    // Stray.json has no catalogue entry of its own, and its reference goes to Guid(3), the scene
    // Main.
    assets.Write("prefabs/Stray.json", R"({ "schema": 1, "kind": "prefab", "root": )" + LauncherObject("Stray", Guid(3)) + " }");
    const std::vector<std::string> problems = Assets::ValidateContent(assets.Root());
    const std::string all = Joined(problems);

    EXPECT_TRUE(AnyContains(problems, {"scenes/Main.json", "Turret", "m_projectile", Guid(99), "not in", "catalog.json"})) << all;
    EXPECT_TRUE(AnyContains(problems, {"prefabs/Launcher.json", "m_projectile", "Prefab", "TextAsset"})) << all;
    EXPECT_TRUE(AnyContains(problems, {"prefabs/Stray.json", Guid(3), "is a scene"})) << all
        << "files outside the catalogue are checked too";
    // The exact count shows that each bad reference is reported once and that Stray.json's absence
    // from the catalogue is not a problem in itself.
    EXPECT_EQ(problems.size(), 3u) << all;
}

TEST(ValidateContent, FindsCatalogueProblemsAndFilesOfAnotherKind) {
    TempAssets assets;
    WriteContent(assets, Guid(2), Guid(1));
    // Rock is now declared an asset although its file still says prefab, and Ghost has no file.
    // The content files stay as WriteContent left them, so Launcher still refers to Guid(1) as a
    // prefab.
    assets.WriteCatalog({{Guid(1), "Rock", "asset", "prefabs/Rock.json"},
                         {Guid(2), "Launcher", "prefab", "prefabs/Launcher.json"},
                         {Guid(3), "Main", "scene", "scenes/Main.json"},
                         {Guid(5), "Ghost", "prefab", "prefabs/Ghost.json"}});
    const std::vector<std::string> problems = Assets::ValidateContent(assets.Root());
    const std::string all = Joined(problems);

    EXPECT_TRUE(AnyContains(problems, {"catalog.json", Guid(1), "declared as asset", "prefabs/Rock.json", "kind \"prefab\""}))
        << all;
    EXPECT_TRUE(AnyContains(problems, {"catalog.json", Guid(5), "prefabs/Ghost.json does not exist"})) << all;
    // One wrong declaration shows up twice: at the catalogue entry, and here at the prefab whose
    // handle no longer fits.
    EXPECT_TRUE(AnyContains(problems, {"prefabs/Launcher.json", Guid(1)})) << all << "the rock loads as an asset, not a prefab";
}

// An animator_controller entry must hold a controller; a clip in its place is reported.
TEST(ValidateContent, FindsAnimatorControllerEntriesThatHoldSomethingElse) {
    TempAssets assets;
    assets.WriteCatalog({{Guid(1), "Panel", "animator_controller", "animations/Panel.json"},
                         {Guid(2), "Pop", "animator_controller", "animations/Pop.json"}});
    assets.Write("animations/Panel.json", R"({ "schema": 1, "kind": "asset", "type": "AnimatorController",
        "fields": { "m_layers": [ { "m_name": "Base", "m_states": [ { "m_name": "ui_panel_anim_hide" } ] } ] } })");
    // Pop has the same "kind" as Panel, so the two differ in "type", and that is what the check
    // has to look at.
    assets.Write("animations/Pop.json", R"({ "schema": 1, "kind": "asset", "type": "AnimationClip", "fields": {} })");
    const std::vector<std::string> problems = Assets::ValidateContent(assets.Root());
    // Exactly one problem means that Panel, which does hold a controller, passes.
    EXPECT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_TRUE(AnyContains(problems, {"animations/Pop.json", "must hold an AnimatorController"})) << Joined(problems);
}

}  // namespace

namespace {

// A game that would start with nothing to play is reported; a good build list passes.
TEST(ValidateContent, FindsBuildListsThatStartNothing) {
    struct Case {
        const char* name;
        std::string buildList;
        std::vector<std::string> fragments;  // empty: no problem
    };
    // Main is found through its catalogue address, while Plain has no entry and is found as
    // scenes/Plain.json. Missing is neither, so its message names both places.
    const std::vector<Case> cases = {
        {"a catalogue scene and a plain one", R"({"schema": 1, "scenes": ["Main", "Plain"]})", {}},
        {"an empty list", R"({"schema": 1, "scenes": []})", {"scenes/build.json", "names no scene"}},
        {"a missing scene", R"({"schema": 1, "scenes": ["Main", "Missing"]})",
         {"scenes/build.json", "\"Missing\" is neither a scene in the catalogue nor scenes/Missing.json"}},
        {"a scene without objects", R"({"schema": 1, "scenes": ["Empty"]})", {"scenes/Empty.json", "holds no objects"}},
        {"not a list", R"({"schema": 1})", {"scenes/build.json", "\"scenes\" list"}},
    };
    for (const Case& c : cases) {
        TempAssets assets;
        // Starting from content with valid references means that a reported problem comes from the
        // files added below.
        WriteContent(assets, Guid(2), Guid(1));
        assets.Write("scenes/Plain.json", R"({ "schema": 1, "kind": "scene", "objects": [ { "name": "Camera" } ] })");
        // Written for every case, yet the first case expects no problems: a scene without objects
        // is reported when the build list names it, not for merely existing.
        assets.Write("scenes/Empty.json", R"({ "schema": 1, "kind": "scene", "objects": [] })");
        // The build list is optional to the check: the passing test further up writes none and
        // expects no problems.
        assets.Write("scenes/build.json", c.buildList);
        const std::vector<std::string> problems = Assets::ValidateContent(assets.Root());
        if (c.fragments.empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << "\n" << Joined(problems);
        } else {
            // The count is left open here, so a case passes as long as one problem holds all its
            // fragments.
            EXPECT_TRUE(AnyContains(problems, c.fragments)) << c.name << "\n" << Joined(problems);
        }
    }
}

}  // namespace
