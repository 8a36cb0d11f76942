// The asset provider: the preload run over the "Preload" label, and loads by GUID and name.
#include "shell/ShellAssets.h"

#include "platform/audio/AudioClip.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/content/Prefab.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ShellAssets;
using Assets::AssetType;
using Assets::AsyncOperationStatus;

using AssetsProviderTest = ShellAssetsTest;

// Four of the five entries carry the "Preload" label, but one of those is of a type the preload
// passes over. The handler notes which assets are loaded at the moment the event is raised, so the
// test checks the order (loads first, event after) as well as the count.
TEST_F(AssetsProviderTest, PreloadLoadsThePreloadableAssetsThenRaisesLoadCompletedOnce) {
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    m_assets.Write("prefabs/Boss.json", PrefabJson("Boss"));
    m_assets.Write("text/notes.txt", "notes");
    m_assets.Write("config/Settings.json", "{}");
    std::string error;
    ASSERT_TRUE(Engine::AudioClip::Save(m_assets.Root() / "jingle.wav", {{0, 1000, 0, -1000}, 1, 8000}, error)) << error;
    Catalogue({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json", {"Preload"}},
               {Guid(2), "Notes", "text", "text/notes.txt", {"Preload"}},
               {Guid(3), "Settings", "asset", "config/Settings.json", {"Preload"}},
               {Guid(4), "Jingle", "audio_clip", "jingle.wav", {"Preload"}},
               {Guid(5), "Boss", "prefab", "prefabs/Boss.json", {"levels"}}});
    auto provider = Provider();
    // One row for each time the event is raised, holding the loaded flags of Guid(1) to Guid(5) in
    // that order.
    std::vector<std::vector<bool>> loadedAtCompletion;
    auto subscription = provider->LoadCompleted().Add([&] {
        loadedAtCompletion.push_back({m_loader->IsLoaded(Guid(1)), m_loader->IsLoaded(Guid(2)),
                                      m_loader->IsLoaded(Guid(3)), m_loader->IsLoaded(Guid(4)),
                                      m_loader->IsLoaded(Guid(5))});
    });

    provider->LoadAssets();
    // Nothing is raised inside the call itself; completion comes in a later frame.
    EXPECT_TRUE(loadedAtCompletion.empty());
    ASSERT_TRUE(RunUntil([&] { return !loadedAtCompletion.empty(); }));
    // A few frames more, so that a second raise would add a second row and fail the comparison.
    m_runtime.RunFrames(3);

    // Guid(3) is labelled but is a plain asset, and Guid(5) is a prefab without the label; both
    // stay unloaded.
    EXPECT_EQ(loadedAtCompletion, (std::vector<std::vector<bool>>{{true, true, false, true, false}}));
    EXPECT_EQ(m_log.Count(Engine::LogLevel::Error), 0);
    EXPECT_TRUE(m_loader->IsLoaded(Guid(1)));  // kept for the rest of the run
}

// The only entry has another label, so the preload finds nothing to load. The event must come all
// the same, or whoever waits for it would never go on.
TEST_F(AssetsProviderTest, PreloadWithNothingLabelledStillRaisesLoadCompleted) {
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    Catalogue({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json", {"levels"}}});
    auto provider = Provider();
    int completed = 0;
    auto subscription = provider->LoadCompleted().Add([&] { ++completed; });

    provider->PreloadAssets();
    EXPECT_TRUE(RunUntil([&] { return completed > 0; }));
    EXPECT_EQ(completed, 1);
}

// Enemy can load and Missing has no file behind its entry. One failed load is enough to hold back
// LoadCompleted for the whole preload.
TEST_F(AssetsProviderTest, AFailedPreloadLoadIsLoggedAndRaisesNothing) {
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    Catalogue({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json", {"Preload"}},
               {Guid(2), "Missing", "prefab", "prefabs/Missing.json", {"Preload"}}},
              true);
    auto provider = Provider();
    int completed = 0;
    auto subscription = provider->LoadCompleted().Add([&] { ++completed; });

    provider->LoadAssets();
    // No event will come, so the logged error is the sign that the preload has ended.
    ASSERT_TRUE(RunUntil([&] { return m_log.Contains(Engine::LogLevel::Error, "Preload failed: "); }));
    // Gives a late LoadCompleted the chance to show up before the count is checked.
    m_runtime.RunFrames(10);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(m_log.Contains(Engine::LogLevel::Error, "Preload failed: " + Assets::Describe({Guid(2), "Missing"})));
}

// The type alone decides whether a load is started: the entry is not in the empty catalogue and
// has no file, yet the optional holds a load for each type marked true.
TEST_F(AssetsProviderTest, LoadAssetStartsOnlyThePreloadableTypes) {
    Catalogue({});
    auto provider = Provider();
    // The flag says whether a load starts. Plain assets are false here, which is why Settings
    // stays unloaded in the first test. A type added to AssetType needs its own row, since nothing
    // checks that the table is complete.
    const std::vector<std::pair<AssetType, bool>> cases = {
        {AssetType::Prefab, true},   {AssetType::AudioClip, true}, {AssetType::SpriteAtlas, false},
        {AssetType::Sprite, true},   {AssetType::Text, true},       {AssetType::Asset, false},
        {AssetType::Scene, false},   {AssetType::Texture, false},   {AssetType::Material, false},
        {AssetType::Mesh, false},    {AssetType::AnimatorController, false}};
    for (const auto& [type, started] : cases) {
        const auto load = provider->LoadAsset({Guid(9), "Nothing", type, "none.json"});
        EXPECT_EQ(load.has_value(), started) << Assets::AssetTypeName(type);
    }
}

TEST_F(AssetsProviderTest, LoadsByGuidAndByNameAsTheAskedType) {
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    m_assets.Write("text/notes.txt", "notes");
    Catalogue({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"}, {Guid(2), "Notes", "text", "text/notes.txt"}});
    auto provider = Provider();

    auto byGuid = provider->LoadByGuid<Engine::Prefab>(Guid(1));
    auto byName = provider->LoadByName<Assets::TextAsset>("Notes");
    // The entry exists but is a prefab, so asking for it as text must fail the load instead of
    // handing out an object of the wrong type.
    auto wrongType = provider->LoadByName<Assets::TextAsset>("Enemy");
    // A failed load also counts as done, so waiting on IsDone covers all three.
    ASSERT_TRUE(RunUntil([&] { return byGuid.IsDone() && byName.IsDone() && wrongType.IsDone(); }));

    ASSERT_NE(byGuid.Result(), nullptr);
    EXPECT_EQ(byGuid.Result()->Root().Name(), "Enemy");
    ASSERT_NE(byName.Result(), nullptr);
    EXPECT_EQ(byName.Result()->Text(), "notes");
    EXPECT_EQ(wrongType.Status(), AsyncOperationStatus::Failed);

    // The failed text load named this same template but keeps no hold on it, so this one release
    // is enough to unload it.
    byGuid.Release();  // the caller owns it
    EXPECT_FALSE(m_loader->IsLoaded(Guid(1)));
}

}  // namespace
