// The level loader over a throwaway assets folder: preload and its notification, the loading
// slot taking a level over, the new level injected before it wakes and after the old one has
// cleaned up, unload and release, configuration levels, the extended load, and failures.
#include "meta/game_core/LevelLoader.h"

#include "meta/game_core/ILevelPreLoader.h"
#include "meta/game_core/LevelConfig.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/Transform.h"
#include "shell/ShellAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ShellAssets;
using testing::ElementsAre;
using Zarvo::Meta::GameCore::LevelLoader;
using Zarvo::Meta::GameCore::LevelsConfigAddressable;

// What the levels went through, in order.
struct Journal {
    // Runs the level loader over prefab and configuration files written for each test, and records
    // in this one list what the levels and the preloader's listeners go through. The levels get
    // the journal by injection, the fixture adds the notifications, and the tests compare the
    // whole list to fix the order. The loader keeps assets in slots, and most tests follow one
    // from a preload or extended load into the loading slot and on to its release. Loads finish
    // only while frames run, so tests wait with RunUntil or Settle; a level whose asset is already
    // loaded shows inside the call.
    std::vector<std::string> lines;
};

class TestLevel : public LevelInfo {
public:
    std::shared_ptr<Journal> m_journal;  // injected

    void Awake() override { Note(m_journal ? "wake" : "wake uninjected"); }
    void OnDestroy() override { Note("destroy"); }
    // A prefab level is initialised without a configuration and notes "init", a configuration
    // level notes "init" with the asset's name.
    void Initialize(Engine::Handle<LevelConfig> config) override {
        LevelInfo::Initialize(config);
        Note(config ? "init " + config->Name() : "init");
    }
    void DeInitialize() override {
        LevelInfo::DeInitialize();
        Note("deinit");
    }

private:
    // Without a journal nothing is recorded, so a level that woke before its injection shows up as
    // a missing "wake" line in the expected lists.
    void Note(const std::string& what) {
        if (m_journal) m_journal->lines.push_back(what + " " + GetGameObject().Name());
    }
};

class TestLevelConfig : public LevelConfig {};

// Runs before any test, because the JSON files name these types by their registered strings. The
// Inject entry is what lets the container fill m_journal.
const bool registered =
    Reflect::Register<TestLevel>("LevelLoaderTestLevel").Base<LevelInfo>().Inject("m_journal", &TestLevel::m_journal) &&
    Reflect::Register<TestLevelConfig>("LevelLoaderTestConfig").Base<LevelConfig>();

// Raises its events inside the call, so a listener's journal line is written at the moment the
// loader reports.
class PreLoader final : public ILevelPreLoader {
public:
    Rx::EventSource<Engine::Object*>& OnExtendedLoadLevelCompleteEvent() override { return m_extended; }
    Rx::EventSource<>& OnPreLoadLevelCompleteEvent() override { return m_preLoaded; }
    void OnExtendedLoadLevelComplete(Engine::Object* asset) override { m_extended.Raise(asset); }
    void OnPreLoadLevelComplete() override { m_preLoaded.Raise(); }

private:
    Rx::Event<Engine::Object*> m_extended;
    Rx::Event<> m_preLoaded;
};

std::string LevelJson(const std::string& name) { return PrefabJson(name, R"({"type": "LevelLoaderTestLevel"})"); }

class LevelLoaderTest : public ShellAssetsTest {
protected:
    void SetUp() override {
        m_assets.Write("prefabs/A.json", LevelJson("LevelA"));
        m_assets.Write("prefabs/B.json", LevelJson("LevelB"));
        m_assets.Write("configs/Colours.json", R"({"schema": 1, "kind": "asset", "type": "LevelLoaderTestConfig"})");
        // Cut off after "root", so the file is found and read but cannot be parsed. This is the
        // failing load of the last test.
        m_assets.Write("prefabs/Broken.json", R"({"schema": 1, "kind": "prefab", "root": )");
        Catalogue({{Guid(1), "LevelA", "prefab", "prefabs/A.json"},
                   {Guid(2), "LevelB", "prefab", "prefabs/B.json"},
                   {Guid(3), "Colours", "asset", "configs/Colours.json"},
                   {Guid(4), "Broken", "prefab", "prefabs/Broken.json"}});

        Engine::GameObject* game = Engine::GameObject::Create("Game");
        m_root = Engine::GameObject::Create("Levels", &game->GetTransform());
        Engine::GameObject* placed = Engine::GameObject::Create("Placed", &game->GetTransform());
        // Switched off before the component is added, so the placed level does not wake until the
        // loader activates it.
        placed->SetActive(false);
        m_placed = placed->AddComponent<TestLevel>();
        // Set by hand because this level is part of the scene and is not made by the loader, which
        // injects only the levels it creates.
        m_placed->m_journal = m_journal;
        m_levelLoader = game->AddComponent<LevelLoader>();
        m_levelLoader->m_levelRoot = m_root;
        m_levelLoader->m_levelObject = m_placed;
        m_container.Inject(*m_levelLoader);
        m_subscriptions.push_back(m_preLoader->OnPreLoadLevelCompleteEvent().Add([this] {
            // Notes whether a level was on show when the notification came, which tells a preload
            // during play from one before the first level.
            m_journal->lines.push_back(std::string("preloaded") + (m_levelLoader->IsLevelShowed() ? " (shown)" : ""));
        }));
        m_subscriptions.push_back(m_preLoader->OnExtendedLoadLevelCompleteEvent().Add([this](Engine::Object* asset) {
            // The asset may be a prefab or a plain configuration. A prefab is noted by the name of
            // its root object, such as "LevelA".
            auto* levelTemplate = dynamic_cast<Engine::Prefab*>(asset);
            m_journal->lines.push_back("extended " + (levelTemplate ? levelTemplate->Root().Name() : asset->Name()));
        }));
    }

    void Bind(DI::Container& container) override {
        // The two lists are matched by position: "B" is second in both, so it loads Guid(2).
        m_config.Levels = {{Guid(1)}, {Guid(2)}, {Guid(3)}, {Guid(4)}};
        m_config.LevelInfos = {{"A"}, {"B"}, {"Colours"}, {"Broken"}};
        // The container binds itself through a pointer whose deleter does nothing, since its real
        // owner destroys it.
        container.Bind<DI::Container>().FromInstance(std::shared_ptr<DI::Container>(&container, [](DI::Container*) {}));
        container.Bind<LevelsConfigAddressable>().FromInstance(m_config);
        container.Bind<ILevelPreLoader>().FromInstance(std::static_pointer_cast<ILevelPreLoader>(m_preLoader));
        container.Bind<Journal>().FromInstance(m_journal);
    }

    // Empty also for a configuration level, which is shown without being the loader's current
    // level.
    std::string Shown() const {
        LevelInfo* level = m_levelLoader->CurrentLevel();
        return level != nullptr ? level->GetGameObject().Name() : "";
    }
    // A new level first sleeps under a holder object, and being a direct child of the root means
    // it has left the holder and woken. IsLevelShowed alone is already true before that.
    bool ShowsAwake(const std::string& name) {
        return m_levelLoader->IsLevelShowed() && Shown() == name &&
               m_levelLoader->CurrentLevel()->GetTransform().Parent() == &m_root->GetTransform();
    }
    // Frames until the loader's thread is idle and every completion has been delivered.
    void Settle() {
        RunUntil([&] { return m_loader->PendingReads() == 0; });
        m_runtime.RunFrames(3);
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(m_journal->lines.begin(), m_journal->lines.end(), line));
    }

    LevelsConfigAddressable m_config;
    std::shared_ptr<PreLoader> m_preLoader = std::make_shared<PreLoader>();
    std::shared_ptr<Journal> m_journal = std::make_shared<Journal>();
    std::vector<Rx::Subscription> m_subscriptions;
    Engine::GameObject* m_root = nullptr;
    TestLevel* m_placed = nullptr;
    LevelLoader* m_levelLoader = nullptr;
};

TEST_F(LevelLoaderTest, APreloadedLevelShowsAtOnceWithoutASecondLoadAndLeavesThePreloadSlot) {
    m_levelLoader->PreLoadLevel("A");
    // HasLevel counts the preload slot as well, while IsLevel looks at the level being loaded or
    // shown, so they differ as long as A is only preloaded.
    EXPECT_TRUE(m_levelLoader->HasLevel("A"));
    EXPECT_FALSE(m_levelLoader->IsLevel("A"));
    ASSERT_TRUE(RunUntil([&] { return Count("preloaded") == 1; }));

    m_levelLoader->PreLoadLevel("A");  // already loaded: no second notification
    // Gives a wrong second notification time to arrive before the count is checked.
    Settle();
    EXPECT_EQ(Count("preloaded"), 1);

    // Shown inside the call: a load never completes there.
    m_levelLoader->LoadLevel("A");
    EXPECT_TRUE(ShowsAwake("LevelA"));
    EXPECT_TRUE(m_levelLoader->IsLevel("A"));

    // The preload slot gave the asset away, so preloading the level loads and notifies again.
    m_levelLoader->PreLoadLevel("A");
    ASSERT_TRUE(RunUntil([&] { return Count("preloaded (shown)") == 1; }));
    EXPECT_THAT(m_journal->lines, ElementsAre("preloaded", "wake LevelA", "init LevelA", "preloaded (shown)"));
}

TEST_F(LevelLoaderTest, ALoadOfTheLevelStillPreloadingWaitsForThatPreloadAfterItsNotification) {
    m_levelLoader->PreLoadLevel("A");
    // Fills the loading slot without going through LoadLevel, then shows that slot's level, so the
    // load meets the preload while it is still running.
    m_levelLoader->SetLevelId("A", LevelLoader::Slot::Loading);
    m_levelLoader->LoadLevelAndShowAsync(m_levelLoader->TargetLoadingLevel());
    EXPECT_FALSE(m_levelLoader->IsLevelShowed());
    ASSERT_TRUE(RunUntil([&] { return ShowsAwake("LevelA"); }));
    Settle();
    // One "preloaded" line, and it comes before the wake: the preload's own notification is sent
    // before the waiting load shows the level.
    EXPECT_THAT(m_journal->lines, ElementsAre("preloaded", "wake LevelA", "init LevelA"));
    // Taken over: the preload slot no longer holds it.
    m_levelLoader->UnloadLevel();
    EXPECT_FALSE(m_levelLoader->HasLevel("A"));
}

TEST_F(LevelLoaderTest, TheNewLevelIsInjectedBeforeItWakesAndWakesOnlyAfterTheOldOneCleanedUp) {
    m_levelLoader->LoadLevel("A");
    m_levelLoader->PreLoadLevel("B");
    // The second condition makes sure B's asset is ready, so the LoadLevel below can make the
    // level inside the call.
    ASSERT_TRUE(RunUntil([&] { return ShowsAwake("LevelA") && Count("preloaded (shown)") == 1; }));
    m_journal->lines.clear();

    // The states' order: unload the old level, then load the new one, in one frame.
    m_levelLoader->UnloadLevel();
    // Unloading switches the root off, and the next load switches it back on.
    EXPECT_FALSE(m_root->ActiveSelf());
    m_levelLoader->LoadLevel("B");
    EXPECT_TRUE(m_levelLoader->IsLevelShowed());
    EXPECT_TRUE(m_root->ActiveSelf());
    EXPECT_EQ(Shown(), "LevelB");  // made and injected, still asleep under its holder
    // Only the deinit has happened. The old object is destroyed later in the frame, and B must not
    // wake before that.
    EXPECT_THAT(m_journal->lines, ElementsAre("deinit LevelA"));
    m_runtime.Frame();
    m_runtime.Frame();
    EXPECT_TRUE(ShowsAwake("LevelB"));
    EXPECT_THAT(m_journal->lines, ElementsAre("deinit LevelA", "destroy LevelA", "wake LevelB", "init LevelB"));

    // Replaced without an unload, once the next template arrives: the same order.
    m_journal->lines.clear();
    m_levelLoader->LoadLevel("A");
    ASSERT_TRUE(RunUntil([&] { return ShowsAwake("LevelA"); }));
    // Without an UnloadLevel there is no "deinit" line: the old level is just destroyed before the
    // new one wakes.
    EXPECT_THAT(m_journal->lines, ElementsAre("destroy LevelB", "wake LevelA", "init LevelA"));
    EXPECT_EQ(m_root->GetTransform().ChildCount(), 1);  // the holder is gone with the old level
}

TEST_F(LevelLoaderTest, AnotherIdReplacesTheLoadingSlotAndTheUnloadedAssetIsReleasedOnceTheNextHasLoaded) {
    m_levelLoader->LoadLevel("A");
    ASSERT_TRUE(RunUntil([&] { return ShowsAwake("LevelA"); }));
    m_levelLoader->LoadLevel("B");
    // The loading slot changes at once, while A is still on show, so both answers already speak of
    // B before its asset has arrived.
    EXPECT_TRUE(m_levelLoader->IsLevel("B"));
    EXPECT_FALSE(m_levelLoader->HasLevel("A"));
    ASSERT_TRUE(RunUntil([&] { return ShowsAwake("LevelB"); }));
    // A's asset goes only after B has loaded and replaced it.
    EXPECT_FALSE(m_loader->IsLoaded(Guid(1)));

    m_levelLoader->UnloadLevel();
    EXPECT_FALSE(m_levelLoader->IsLevelShowed());
    EXPECT_EQ(m_levelLoader->CurrentLevel(), nullptr);
    EXPECT_FALSE(m_levelLoader->HasLevel("B"));
    // The destruction is carried out during a frame, so "destroy LevelB" cannot be expected right
    // after the unload.
    m_runtime.Frame();
    EXPECT_EQ(Count("destroy LevelB"), 1);
    EXPECT_EQ(m_root->GetTransform().ChildCount(), 0);
    // Held for the next level, which may share its assets, until that one has loaded.
    EXPECT_TRUE(m_loader->IsLoaded(Guid(2)));
    m_levelLoader->PreLoadLevel("A");
    ASSERT_TRUE(RunUntil([&] { return m_loader->IsLoaded(Guid(1)); }));
    // A preload is enough to let B go; the next level need not be shown.
    EXPECT_FALSE(m_loader->IsLoaded(Guid(2)));
}

TEST_F(LevelLoaderTest, AConfigurationLevelIsHandedToTheLevelPlacedInTheScene) {
    m_levelLoader->LoadLevel("Colours");
    ASSERT_TRUE(RunUntil([&] { return m_levelLoader->IsLevelShowed(); }));
    // The loader switches the placed object on before it hands over the configuration, hence "wake
    // Placed" ahead of the init line.
    EXPECT_TRUE(m_placed->GetGameObject().ActiveSelf());
    EXPECT_NE(dynamic_cast<TestLevelConfig*>(m_placed->BaseLevelConfig().Get()), nullptr);
    // Only a level made from a prefab counts as the current one, so this stays null although
    // IsLevelShowed is true.
    EXPECT_EQ(m_levelLoader->CurrentLevel(), nullptr);

    m_levelLoader->UnloadLevel();
    EXPECT_FALSE(m_placed->GetGameObject().ActiveSelf());
    EXPECT_EQ(m_placed->BaseLevelConfig(), nullptr);
    // There is no "destroy" line: the placed level belongs to the scene and is only switched off,
    // ready for the next configuration.
    EXPECT_THAT(m_journal->lines, ElementsAre("wake Placed", "init Colours Placed", "deinit Placed"));
}

TEST_F(LevelLoaderTest, TheExtendedLoadReportsEachLoadToListenersAndItsAssetCanBeShown) {
    m_levelLoader->GetExtendedLevelAsset("B");
    EXPECT_TRUE(m_levelLoader->HasLevel("B"));
    ASSERT_TRUE(RunUntil([&] { return Count("extended LevelB") == 1; }));
    // A repeated extended load reports again, whereas a repeated PreLoadLevel of a loaded level
    // stays silent.
    m_levelLoader->GetExtendedLevelAsset("B");  // released and loaded again
    ASSERT_TRUE(RunUntil([&] { return Count("extended LevelB") == 2; }));

    m_levelLoader->LoadLevel("B");
    // No frame has run since the call, so the asset came from the extended load and was not read
    // again.
    EXPECT_TRUE(ShowsAwake("LevelB"));
    m_levelLoader->UnloadLevel();
    EXPECT_FALSE(m_levelLoader->HasLevel("B"));  // taken over, then released with the next load
    m_levelLoader->LoadLevel("A");
    ASSERT_TRUE(RunUntil([&] { return ShowsAwake("LevelA"); }));
    EXPECT_FALSE(m_loader->IsLoaded(Guid(2)));
}

TEST_F(LevelLoaderTest, AnUnknownIdOrAFailedLoadIsLoggedAndShowsAndNotifiesNothing) {
    // Three calls are made for each id. "Nope" fails in each, giving 3 errors. For "Broken" the
    // preload and the load share one failure and the extended load adds another, giving 2.
    const struct {
        const char* id;
        std::string error;
        int errors;  // the load of the level joins its running preload: one failure fewer
    } cases[] = {
        {"Nope", "no level is named \"Nope\"", 3},
        {"Broken", "GUID " + Guid(4), 2},
    };
    for (const auto& c : cases) {
        // Cleared so that the error count belongs to this id alone.
        m_log.Clear();
        m_levelLoader->PreLoadLevel(c.id);
        m_levelLoader->LoadLevel(c.id);
        m_levelLoader->GetExtendedLevelAsset(c.id);
        Settle();
        EXPECT_TRUE(m_log.Contains(Engine::LogLevel::Error, c.error)) << c.id;
        EXPECT_EQ(m_log.Count(Engine::LogLevel::Error), c.errors) << c.id;
        EXPECT_FALSE(m_levelLoader->IsLevelShowed()) << c.id;
        EXPECT_TRUE(m_journal->lines.empty()) << c.id;
    }

    // The slots kept the reference: once the file is mended, asking again loads it.
    EXPECT_TRUE(m_levelLoader->HasLevel("Broken"));
    m_assets.Write("prefabs/Broken.json", LevelJson("Mended"));
    // The level is asked for by its id but shown under its root's name, so "Mended" proves that
    // the rewritten file was read.
    m_levelLoader->LoadLevel("Broken");
    ASSERT_TRUE(RunUntil([&] { return ShowsAwake("Mended"); }));
}

}  // namespace
