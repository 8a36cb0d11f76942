// The addressable loader: loads by GUID, address and label completing in a later frame, holds
// and releases, the cache of released assets, failures that name what failed, GUID references between files, instances,
// scenes through the runtime, ending with loads in flight, and operations chained behind a load.
#include "platform/assets/AddressableLoader.h"

#include "TempAssets.h"
#include "platform/assets/ChainOperation.h"
#include "platform/assets/TextAsset.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Assets::AddressableLoader;
using Assets::AsyncOperationStatus;
using Assets::TextAsset;
using AssetsTest::Guid;
using AssetsTest::TempAssets;
using Engine::GameObject;
using Engine::Prefab;
using Engine::Runtime;
using namespace std::chrono_literals;

// Its one field is a direct prefab reference. Building an asset or scene that contains this
// component loads the prefab as well, which is what the tests on dependencies, cycles and holds
// rely on.
class Spawner : public Engine::Component {
public:
    // Written in JSON as an object with a "guid" key and resolved while the owner is built. The
    // owner then holds the prefab until the owner itself is freed.
    Engine::Handle<Prefab> m_prefab;
};

// A scriptable object with one plain value and one lazy reference, so a test can tell a loaded
// field from an asset that is merely named.
class Settings : public Engine::ScriptableObject {
public:
    int m_lives = 0;
    // Carries just the GUID. Unlike Spawner::m_prefab, it neither loads nor holds the asset; a
    // test has to pass it to LoadAssetAsync.
    Assets::AssetReference m_firstLevel;
};

// Registration runs as this constant is initialised, before a test can parse a file. The strings
// are the names the JSON uses, so "AssetsTestSpawner" in SpawnerOf must match the one here. The &&
// puts both registrations in one initialiser, and the second runs only if the first gives true.
const bool registered =
    Reflect::Register<Spawner>("AssetsTestSpawner").Field("m_prefab", &Spawner::m_prefab) &&
    Reflect::Register<Settings>("AssetsTestSettings")
        .Base<Engine::ScriptableObject>()
        .Field("m_lives", &Settings::m_lives)
        .Field("m_firstLevel", &Settings::m_firstLevel);

// Builds the text of a prefab file. The components and children arguments are raw JSON placed
// inside the brackets, so a caller with several entries supplies the commas, and nothing is
// escaped. An empty argument leaves its key out: PrefabJson("Enemy") gives a root with just
// "name": "Enemy".
std::string PrefabJson(const std::string& name, const std::string& components = "", const std::string& children = "") {
    std::string root = "\"name\": \"" + name + "\"";
    if (!components.empty()) root += ", \"components\": [" + components + "]";
    if (!children.empty()) root += ", \"children\": [" + children + "]";
    return "{ \"schema\": 1, \"kind\": \"prefab\", \"root\": { " + root + " } }";
}

// Gives one component object without brackets, so it fits the components argument of PrefabJson as
// well as the component arrays in the scene files. The GUID is not checked here, which lets the
// cycle test point two prefabs at each other.
std::string SpawnerOf(const std::string& guid) {
    return "{ \"type\": \"AssetsTestSpawner\", \"fields\": { \"m_prefab\": { \"guid\": \"" + guid + "\" } } }";
}

// Real time for the background thread, bounded.
bool WaitForReads(const AddressableLoader& loader) {
    // Up to 5000 sleeps of at least 1 ms, so a stuck read fails the test after some five seconds
    // instead of hanging it. No frame runs here, so a finished read stays undelivered.
    for (int i = 0; i < 5000 && loader.PendingReads() > 0; ++i) std::this_thread::sleep_for(1ms);
    // Counts again after the loop, so a read that ends during the last sleep still passes.
    return loader.PendingReads() == 0;
}

// Frames until the handle completes, with a moment between them for the background thread.
template <class Handle>
bool RunUntilDone(Runtime& runtime, const Handle& handle, int frameLimit = 2000) {
    // A handle that is already done runs no frame at all, so the frame count moves only while
    // something is pending.
    for (int i = 0; i < frameLimit && !handle.IsDone(); ++i) {
        std::this_thread::sleep_for(1ms);
        runtime.Frame();
    }
    // Done includes failed: the failure tests get true here as well. Callers have to check Status
    // or Result for themselves.
    return handle.IsDone();
}

class AddressableLoaderTest : public testing::Test {
protected:
    // Reads the catalogue from disk at this moment, so WriteCatalog must come first. A listed file
    // that is missing counts as a problem, so the asset files must be there too unless the caller
    // passes false. Their contents are read at load time, which lets tests rewrite a file
    // afterwards.
    std::unique_ptr<AddressableLoader> MakeLoader(bool catalogueMustBeClean = true) {
        std::vector<std::string> problems;
        Assets::Catalog catalog = Assets::Catalog::Read(m_assets.Root(), problems);
        if (catalogueMustBeClean) {
            // The streamed message is evaluated only when the expectation fails, that is when
            // there is at least one problem, so front() is not called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        return std::make_unique<AddressableLoader>(m_assets.Root(), std::move(catalog));
    }

    // Main: a spawner referring to the Enemy template; Other: an empty scene.
    void WriteSpawnerScenes() {
        // Each row is GUID, address, kind and path under the root; some tests add a list of labels
        // as a fifth entry.
        m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"},
                               {Guid(2), "Main", "scene", "scenes/Main.json"},
                               {Guid(3), "Other", "scene", "scenes/Other.json"}});
        m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
        // The raw string is cut in two so that the component text can be inserted. The second half
        // closes the component array, the object and the object list.
        m_assets.Write("scenes/Main.json", R"({ "schema": 1, "kind": "scene", "objects": [
            { "name": "Spawner", "components": [ )" + SpawnerOf(Guid(1)) + R"( ] } ] })");
        // No objects, so a single load of this scene shows what unloading the previous one lets go
        // of.
        m_assets.Write("scenes/Other.json", R"({ "schema": 1, "kind": "scene", "objects": [] })");
    }

    // Belongs to the fixture, and the framework builds a new fixture for each test, so files and
    // catalogues do not carry over from one test to the next.
    TempAssets m_assets;
};

// Separates the two halves of a load: the read, which the background thread finishes on its own,
// and the delivery, which needs a frame. A GUID and an address are both accepted as the key.
TEST_F(AddressableLoaderTest, LoadsByGuidAndByAddressInALaterFrame) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"},
                           {Guid(2), "Notes", "text", "text/notes.txt"},
                           {Guid(3), "Settings", "asset", "config/Settings.json"}});
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    m_assets.Write("text/notes.txt", "line one\n");
    m_assets.Write("config/Settings.json",
                   R"({ "schema": 1, "kind": "asset", "type": "AssetsTestSettings", "fields": { "m_lives": 3 } })");
    Runtime runtime;
    auto loader = MakeLoader();

    // Records the frame of each callback. The expected {1} checks two things at once: the callback
    // ran once, and it ran in the first frame.
    std::vector<long long> completedIn;
    auto enemy = loader->LoadAssetAsync<Prefab>(Guid(1));
    auto notes = loader->LoadAssetAsync<TextAsset>("Notes");
    auto settings = loader->LoadAssetAsync<Settings>("Settings");
    enemy.Completed([&](const auto& h) {
        EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded);
        completedIn.push_back(Engine::Time::FrameCount());
    });
    // Holds however fast the background thread is, since no frame has run since the requests.
    EXPECT_EQ(enemy.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(notes.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(enemy.Result(), nullptr);

    // Waiting with RunUntilDone would run frames and hide the difference between read and
    // delivered.
    ASSERT_TRUE(WaitForReads(*loader));
    EXPECT_EQ(enemy.Status(), AsyncOperationStatus::None) << "read, but delivered only in a frame";
    runtime.Frame();
    ASSERT_EQ(enemy.Status(), AsyncOperationStatus::Succeeded) << enemy.Error();
    ASSERT_EQ(notes.Status(), AsyncOperationStatus::Succeeded) << notes.Error();
    ASSERT_EQ(settings.Status(), AsyncOperationStatus::Succeeded) << settings.Error();
    EXPECT_EQ(enemy.Result()->Root().Name(), "Enemy");
    EXPECT_EQ(notes.Result()->Text(), "line one\n");
    EXPECT_EQ(settings.Result()->m_lives, 3);
    EXPECT_EQ(completedIn, std::vector<long long>{1});

    // Already loaded: still not inside the call, but in the next frame, and the same object.
    auto again = loader->LoadAssetAsync<Prefab>("Enemy");
    EXPECT_EQ(again.Status(), AsyncOperationStatus::None);
    runtime.Frame();
    EXPECT_EQ(again.Result(), enemy.Result());
    bool calledAtOnce = false;
    again.Completed([&](const auto&) { calledAtOnce = true; });
    EXPECT_TRUE(calledAtOnce) << "a callback added after completion runs at once";
}

// A label stands for a set of assets, taken in catalogue order. Slime and Bat carry "enemies"
// while Hero, listed between them, does not and must stay unloaded.
TEST_F(AddressableLoaderTest, LoadsEveryAssetWithALabelAndListsLocations) {
    m_assets.WriteCatalog({{Guid(1), "Slime", "prefab", "prefabs/Slime.json", {"enemies", "level1"}},
                           {Guid(2), "Hero", "prefab", "prefabs/Hero.json"},
                           {Guid(3), "Bat", "prefab", "prefabs/Bat.json", {"enemies"}},
                           {Guid(4), "Story", "text", "text/story.txt", {"level1"}}});
    m_assets.Write("prefabs/Slime.json", PrefabJson("Slime"));
    m_assets.Write("prefabs/Hero.json", PrefabJson("Hero"));
    m_assets.Write("prefabs/Bat.json", PrefabJson("Bat"));
    m_assets.Write("text/story.txt", "once");
    Runtime runtime;
    auto loader = MakeLoader();

    std::vector<std::string> seen;
    // The function passed in runs once per asset with the asset itself, and Completed follows
    // after the last one. The shared list shows the order: Slime, Bat, completed.
    auto enemies = loader->LoadAssetsAsync<Prefab>("enemies", [&](Prefab& p) { seen.push_back(p.Name()); });
    enemies.Completed([&](const auto&) { seen.push_back("completed"); });
    ASSERT_TRUE(RunUntilDone(runtime, enemies));
    ASSERT_EQ(enemies.Status(), AsyncOperationStatus::Succeeded) << enemies.Error();
    std::vector<Prefab*> result = enemies.Result();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0]->Name(), "Slime");
    EXPECT_EQ(result[1]->Name(), "Bat");
    EXPECT_EQ(seen, (std::vector<std::string>{"Slime", "Bat", "completed"}));
    EXPECT_FALSE(loader->IsLoaded(Guid(2)));

    // Answers from the catalogue, yet still completes in a later frame like a load, so callers can
    // treat both alike.
    auto locations = loader->LoadResourceLocationsAsync("level1");
    EXPECT_EQ(locations.Status(), AsyncOperationStatus::None);
    ASSERT_TRUE(RunUntilDone(runtime, locations));
    const auto& found = locations.Result();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].guid, Guid(1));
    EXPECT_EQ(found[0].address, "Slime");
    EXPECT_EQ(found[0].type, Assets::AssetType::Prefab);
    EXPECT_EQ(found[1].guid, Guid(4));
    EXPECT_EQ(found[1].type, Assets::AssetType::Text);
    EXPECT_EQ(found[1].path, "text/story.txt");
    EXPECT_FALSE(loader->IsLoaded(Guid(4))) << "listing loads nothing";

    // A label nobody carries gives success with an empty list, whereas loading an unknown address
    // fails.
    auto unknown = loader->LoadResourceLocationsAsync("nothing");
    ASSERT_TRUE(RunUntilDone(runtime, unknown));
    EXPECT_EQ(unknown.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(unknown.Result().empty());

    // "level1" covers the Slime prefab and the Story text. One asset of the wrong type fails the
    // whole load, and the error names that asset's GUID.
    auto mixed = loader->LoadAssetsAsync<Prefab>("level1");
    ASSERT_TRUE(RunUntilDone(runtime, mixed));
    EXPECT_EQ(mixed.Status(), AsyncOperationStatus::Failed) << "the text asset is not a Prefab";
    EXPECT_NE(mixed.Error().find(Guid(4)), std::string::npos) << mixed.Error();
    EXPECT_TRUE(loader->IsLoaded(Guid(1))) << "still held by the first label load";
    EXPECT_FALSE(loader->IsLoaded(Guid(4))) << "a failed load holds nothing";
}

// Each handle is one hold on the shared object. With the cache size left at its default, the
// object goes with its last hold, inside the Release call and without a frame.
TEST_F(AddressableLoaderTest, FreesAtTheLastReleaseAndALaterLoadReadsTheFileAgain) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"}});
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    Runtime runtime;
    auto loader = MakeLoader();

    auto first = loader->LoadAssetAsync<Prefab>(Guid(1));
    auto second = loader->LoadAssetAsync<Prefab>("Enemy");
    ASSERT_TRUE(RunUntilDone(runtime, first));
    ASSERT_TRUE(RunUntilDone(runtime, second));
    ASSERT_EQ(first.Result(), second.Result());
    // Watches the object without holding it: it turns false when the object is freed, which makes
    // the moment of freeing visible.
    Engine::Handle<Prefab> observed = first.Result();

    first.Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_TRUE(observed) << "the other handle still holds it";
    // If the second call counted, it would take away the hold that belongs to `second` and free
    // the object too early.
    first.Release();  // twice is harmless
    EXPECT_TRUE(observed);
    second.Release();
    EXPECT_FALSE(observed) << "freed at the last release";
    EXPECT_FALSE(loader->IsLoaded(Guid(1)));

    // New content under the same path tells a fresh read from an object that was still in memory.
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy v2"));
    auto third = loader->LoadAssetAsync<Prefab>("Enemy");
    ASSERT_TRUE(RunUntilDone(runtime, third));
    ASSERT_NE(third.Result(), nullptr);
    EXPECT_EQ(third.Result()->Root().Name(), "Enemy v2");
    third.Release();

    // Released while loading: no callback, and nothing stays loaded.
    bool called = false;
    auto early = loader->LoadAssetAsync<Prefab>("Enemy");
    early.Completed([&](const auto&) { called = true; });
    // Comes before a frame could deliver the load, so the callback is still waiting at this point.
    early.Release();
    ASSERT_TRUE(WaitForReads(*loader));
    // Two frames give a late delivery the chance to happen, so the checks below do not pass merely
    // because nothing ran.
    runtime.RunFrames(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(loader->IsLoaded(Guid(1)));
}

// Text assets count their file's bytes: three of 100 in a cache of 250.
TEST_F(AddressableLoaderTest, ACacheKeepsReleasedAssetsUpToItsBytesAndTheLongestReleasedGoFirst) {
    const std::string hundred(100, 'a');
    m_assets.WriteCatalog({{Guid(1), "A", "text", "text/a.txt"},
                           {Guid(2), "B", "text", "text/b.txt"},
                           {Guid(3), "C", "text", "text/c.txt"},
                           {Guid(4), "Large", "text", "text/large.txt"}});
    for (const char* name : {"a", "b", "c"}) m_assets.Write(std::string("text/") + name + ".txt", hundred);
    // One byte over the limit of 250, so it cannot fit even in an empty cache.
    m_assets.Write("text/large.txt", std::string(251, 'l'));
    Runtime runtime;
    auto loader = MakeLoader();
    loader->SetCacheBytes(250);
    // Waits for each load before returning its handle, so the assets are complete and held when
    // the releases begin.
    const auto load = [&](const std::string& key) {
        auto handle = loader->LoadAssetAsync<TextAsset>(key);
        EXPECT_TRUE(RunUntilDone(runtime, handle));
        return handle;
    };

    // Holding all four until the loop below makes the order of release, and so the order of
    // eviction, exactly A, B, C, Large.
    std::vector<Assets::AsyncOperationHandle<TextAsset>> held;
    for (const char* key : {"A", "B", "C", "Large"}) held.push_back(load(key));
    // Released bytes add up as 100 for A, 200 with B and 300 with C. That passes 250, so A goes
    // and 200 remain. Large has 251 bytes and is freed at once without pushing out B or C.
    for (auto& handle : held) handle.Release();
    EXPECT_FALSE(loader->IsLoaded(Guid(1))) << "the longest released went when C passed the bytes";
    EXPECT_TRUE(loader->IsLoaded(Guid(2)));
    EXPECT_TRUE(loader->IsLoaded(Guid(3)));
    EXPECT_FALSE(loader->IsLoaded(Guid(4))) << "larger than the cache on its own";

    // A kept asset is taken back unread; a freed one is read again.
    for (const char* name : {"a", "b"}) m_assets.Write(std::string("text/") + name + ".txt", "new");
    auto b = load("B");
    ASSERT_NE(b.Result(), nullptr);
    // The file says "new" by now, so the old hundred letters prove that B came from memory.
    EXPECT_EQ(b.Result()->Text(), hundred);
    auto a = load("A");
    ASSERT_NE(a.Result(), nullptr);
    EXPECT_EQ(a.Result()->Text(), "new");
    // Taken back, B counts no more: releasing A and B keeps C, B, A (203 bytes).
    b.Release();
    // A now counts 3 bytes, the length of "new", so C, B and A come to 100 + 100 + 3 = 203, within
    // 250, and nothing has to go.
    a.Release();
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(loader->IsLoaded(Guid(i))) << i;

    // Lowering the limit evicts at once; no frame and no further release is needed.
    loader->SetCacheBytes(0);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(loader->IsLoaded(Guid(i))) << i;
}

// A kept asset holds what it refers to, counted with it, and a reference takes a kept asset
// back unread.
TEST_F(AddressableLoaderTest, AKeptAssetHoldsWhatItRefersToAndAReferenceTakesItBack) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"},
                           {Guid(2), "Spawner", "prefab", "prefabs/Spawner.json"}});
    // Kept as variables because their lengths are the byte counts that the cache limits below are
    // built from.
    const std::string enemy = PrefabJson("Enemy");
    const std::string spawner = PrefabJson("Spawner", SpawnerOf(Guid(1)));
    m_assets.Write("prefabs/Enemy.json", enemy);
    m_assets.Write("prefabs/Spawner.json", spawner);
    Runtime runtime;
    auto loader = MakeLoader();
    // Exactly the size of both files. A total equal to the limit still fits; one byte less does
    // not.
    loader->SetCacheBytes(enemy.size() + spawner.size());

    auto first = loader->LoadAssetAsync<Prefab>("Spawner");
    ASSERT_TRUE(RunUntilDone(runtime, first));
    // The enemy has no handle of its own, so what keeps it loaded after this is the spawner
    // sitting in the cache.
    first.Release();
    EXPECT_TRUE(loader->IsLoaded(Guid(2)));
    EXPECT_TRUE(loader->IsLoaded(Guid(1))) << "held by the kept spawner";

    // The spawner and what it holds no longer fit: it goes, and the enemy is released.
    loader->SetCacheBytes(enemy.size() + spawner.size() - 1);
    EXPECT_FALSE(loader->IsLoaded(Guid(2)));
    EXPECT_TRUE(loader->IsLoaded(Guid(1))) << "kept on its own";

    // The enemy is still in memory, so this text must not show up below. The spawner has to be
    // read again, and its reference has to find the kept enemy.
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy v2"));
    auto second = loader->LoadAssetAsync<Prefab>("Spawner");
    ASSERT_TRUE(RunUntilDone(runtime, second));
    ASSERT_NE(second.Result(), nullptr) << second.Error();
    Prefab* referred = second.Result()->Root().GetComponent<Spawner>()->m_prefab.Get();
    ASSERT_NE(referred, nullptr);
    // The old name shows that resolving the reference did not read the rewritten file.
    EXPECT_EQ(referred->Root().Name(), "Enemy");
}

// Runs one loader through each kind of failure in turn, so a failure that left something behind
// could disturb the later cases or the good load at the end.
TEST_F(AddressableLoaderTest, FailuresCompleteWithAnErrorNamingWhatFailedAndFramesGoOn) {
    m_assets.WriteCatalog({{Guid(1), "Broken", "prefab", "prefabs/Broken.json"},
                           {Guid(2), "Gone", "prefab", "prefabs/Gone.json"},
                           {Guid(3), "LoopA", "prefab", "prefabs/LoopA.json"},
                           {Guid(4), "LoopB", "prefab", "prefabs/LoopB.json"},
                           {Guid(5), "Story", "text", "text/story.txt"},
                           {Guid(6), "Fine", "prefab", "prefabs/Fine.json"},
                           {Guid(7), "Wrong", "prefab", "prefabs/Wrong.json"}});
    // Cut off in the middle of the root object, so parsing fails before any content is looked at.
    m_assets.Write("prefabs/Broken.json", "{ \"schema\": 1, \"kind\": \"prefab\", \"root\": { \"name\": ");
    // LoopA refers to LoopB and LoopB back to LoopA, so resolving either one leads back to itself.
    m_assets.Write("prefabs/LoopA.json", PrefabJson("LoopA", SpawnerOf(Guid(4))));
    m_assets.Write("prefabs/LoopB.json", PrefabJson("LoopB", SpawnerOf(Guid(3))));
    m_assets.Write("text/story.txt", "once");
    m_assets.Write("prefabs/Fine.json", PrefabJson("Fine"));
    m_assets.Write("prefabs/Wrong.json", PrefabJson("Wrong", "{ \"type\": \"NoSuchComponent\" }"));
    Runtime runtime;
    // Must exist before the loads, since each case looks for its error text in the log.
    Engine::LogCapture log;
    auto loader = MakeLoader(false);  // the catalogue notes the missing file; loading it must fail too

    // The key may be a GUID or an address. Every fragment must occur in the error, while the rest
    // of the wording is left free.
    struct Case {
        const char* what;
        std::string key;
        std::vector<std::string> fragments;
    };
    const std::vector<Case> cases = {
        {"GUID not in the catalogue", Guid(99), {Guid(99), "catalog.json"}},
        {"unknown address", "Nobody", {"\"Nobody\"", "catalog.json"}},
        {"damaged file", Guid(1), {Guid(1), "\"Broken\"", "prefabs/Broken.json", "malformed JSON"}},
        {"file not on disk", "Gone", {Guid(2), "prefabs/Gone.json", "no such file"}},
        {"bad content", "Wrong", {Guid(7), "prefabs/Wrong.json", "NoSuchComponent"}},
        {"reference cycle", "LoopA", {Guid(3), "circular reference"}},
        {"not the requested type", "Story", {Guid(5), "TextAsset", "not a Prefab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request is for a Prefab in every case, which is what turns the readable Story text
        // into a type failure.
        auto handle = loader->LoadAssetAsync<Prefab>(c.key);
        // Even a key the catalogue lacks does not fail inside the call: errors arrive in a frame,
        // as results do.
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
        ASSERT_TRUE(RunUntilDone(runtime, handle));
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(handle.Result(), nullptr);
        for (const auto& f : c.fragments) EXPECT_NE(handle.Error().find(f), std::string::npos) << handle.Error();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, handle.Error()));
    }
    // A failed load holds nothing, including the two prefabs of the cycle and the Story asset,
    // whose file was readable.
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(loader->IsLoaded(Guid(i))) << i;

    auto fine = loader->LoadAssetAsync<Prefab>("Fine");
    ASSERT_TRUE(RunUntilDone(runtime, fine));
    EXPECT_EQ(fine.Status(), AsyncOperationStatus::Succeeded) << fine.Error();
    runtime.RunFrames(3);
}

// The enemy ends up with two holds, one from the spawner that refers to it and one from a direct
// load, and must outlive the first to go.
TEST_F(AddressableLoaderTest, AGuidReferenceIsResolvedAndHeldByTheAssetReferringToIt) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"},
                           {Guid(2), "Spawner", "prefab", "prefabs/Spawner.json"}});
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    m_assets.Write("prefabs/Spawner.json", PrefabJson("Spawner", SpawnerOf(Guid(1))));
    Runtime runtime;
    auto loader = MakeLoader();

    auto spawner = loader->LoadAssetAsync<Prefab>("Spawner");
    ASSERT_TRUE(RunUntilDone(runtime, spawner));
    ASSERT_EQ(spawner.Status(), AsyncOperationStatus::Succeeded) << spawner.Error();
    auto* component = spawner.Result()->Root().GetComponent<Spawner>();
    ASSERT_NE(component, nullptr);
    Prefab* enemy = component->m_prefab.Get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Root().Name(), "Enemy");
    // The way back from an object to its catalogue GUID works even though no handle was asked for
    // the enemy.
    EXPECT_EQ(loader->GuidOf(*enemy), Guid(1));

    auto direct = loader->LoadAssetAsync<Prefab>("Enemy");
    ASSERT_TRUE(RunUntilDone(runtime, direct));
    EXPECT_EQ(direct.Result(), enemy) << "one object, however it is reached";

    // Frees the spawner and with it the hold on the enemy, leaving the one in `direct`.
    spawner.Release();
    EXPECT_FALSE(loader->IsLoaded(Guid(2)));
    EXPECT_TRUE(loader->IsLoaded(Guid(1))) << "still held by its own handle";
    direct.Release();
    EXPECT_FALSE(loader->IsLoaded(Guid(1)));

    // Held only as a dependency: it goes with the asset that refers to it.
    auto again = loader->LoadAssetAsync<Prefab>("Spawner");
    ASSERT_TRUE(RunUntilDone(runtime, again));
    EXPECT_TRUE(loader->IsLoaded(Guid(1)));
    again.Release();
    EXPECT_FALSE(loader->IsLoaded(Guid(1)));
}

TEST_F(AddressableLoaderTest, AnAssetReferenceFieldLoadsItsAssetOnRequest) {
    m_assets.WriteCatalog({{Guid(1), "Level1", "prefab", "prefabs/Level1.json"},
                           {Guid(2), "Settings", "asset", "config/Settings.json"}});
    m_assets.Write("prefabs/Level1.json", PrefabJson("Level1"));
    // An AssetReference is written with the key "m_AssetGUID", where a direct reference such as
    // the one in SpawnerOf uses "guid".
    m_assets.Write("config/Settings.json", R"({ "schema": 1, "kind": "asset", "type": "AssetsTestSettings",
        "fields": { "m_firstLevel": { "m_AssetGUID": ")" + Guid(1) + R"(" } } })");
    Runtime runtime;
    auto loader = MakeLoader();

    auto settings = loader->LoadAssetAsync<Settings>("Settings");
    ASSERT_TRUE(RunUntilDone(runtime, settings));
    ASSERT_EQ(settings.Status(), AsyncOperationStatus::Succeeded) << settings.Error();
    // Refers into the loaded Settings object, so `settings` must stay held while the reference is
    // in use.
    const Assets::AssetReference& reference = settings.Result()->m_firstLevel;
    EXPECT_TRUE(reference.RuntimeKeyIsValid());
    EXPECT_FALSE(loader->IsLoaded(Guid(1))) << "a reference is not a dependency";

    auto level = loader->LoadAssetAsync<Prefab>(reference);
    ASSERT_TRUE(RunUntilDone(runtime, level));
    ASSERT_NE(level.Result(), nullptr) << level.Error();
    EXPECT_EQ(level.Result()->Root().Name(), "Level1");
}

// A shared address is not a catalogue problem, as MakeLoader's check passes; it gives a warning
// and the first row wins.
TEST_F(AddressableLoaderTest, AnAddressSharedByTwoAssetsLoadsTheFirstWithAWarning) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/First.json"},
                           {Guid(2), "Enemy", "prefab", "prefabs/Second.json"}});
    m_assets.Write("prefabs/First.json", PrefabJson("First"));
    m_assets.Write("prefabs/Second.json", PrefabJson("Second"));
    Runtime runtime;
    Engine::LogCapture log;
    auto loader = MakeLoader();

    auto enemy = loader->LoadAssetAsync<Prefab>("Enemy");
    // Checked before a frame runs: the warning does not wait for the load to be delivered.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "shared by 2 assets"));
    ASSERT_TRUE(RunUntilDone(runtime, enemy));
    ASSERT_NE(enemy.Result(), nullptr);
    EXPECT_EQ(enemy.Result()->Name(), "First");
}

// Covers the three ways an instance gives up its template: destroyed by the game, released through
// the loader, and never made because its parent is gone.
TEST_F(AddressableLoaderTest, InstantiatesUnderAParentAndTheInstanceHoldsTheTemplate) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"}});
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy", "", R"({ "name": "Eye" })"));
    Runtime runtime;
    auto loader = MakeLoader();
    GameObject* board = GameObject::Create("Board");

    auto first = loader->InstantiateAsync("Enemy", &board->GetTransform());
    EXPECT_EQ(first.Status(), AsyncOperationStatus::None);
    ASSERT_TRUE(RunUntilDone(runtime, first));
    GameObject* instance = first.Result();
    ASSERT_NE(instance, nullptr) << first.Error();
    EXPECT_EQ(instance->Parent(), board);
    EXPECT_EQ(instance->Path(), "Board/Enemy");
    EXPECT_EQ(instance->Children().size(), 1u);
    EXPECT_TRUE(instance->IsLive());
    EXPECT_TRUE(loader->IsLoaded(Guid(1)));

    Engine::Destroy(instance);
    // Destroying is not immediate, so frames must pass before the instance is freed and its hold
    // on the template ends. `first` itself is not released.
    runtime.RunFrames(2);
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_FALSE(loader->IsLoaded(Guid(1))) << "the freed instance let go of its template";

    auto second = loader->InstantiateAsync(Guid(1), &board->GetTransform());
    ASSERT_TRUE(RunUntilDone(runtime, second));
    // Observes the copy without holding it, so the test can see when it is destroyed.
    Engine::Handle<GameObject> copy = second.Result();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(loader->ReleaseInstance(board)) << "not an instance of the loader's";
    EXPECT_TRUE(loader->ReleaseInstance(copy.Get()));
    // The template is let go inside ReleaseInstance, although the copy itself is destroyed only in
    // the frame that follows.
    EXPECT_FALSE(loader->IsLoaded(Guid(1)));
    runtime.Frame();
    EXPECT_FALSE(copy) << "released instances are destroyed";

    // The parent is destroyed in the frame of the request, so it is gone at completion.
    GameObject* doomed = GameObject::Create("Doomed");
    Assets::AsyncOperationHandle<GameObject> third;
    // The hook can run in more than one frame, so the validity check keeps it to a single request.
    Engine::FrameHook request = runtime.AddHook(Engine::FrameStep::Tween, [&] {
        if (third.IsValid()) return;
        third = loader->InstantiateAsync("Enemy", &doomed->GetTransform());
        // Must follow the request: the parent is alive when it is asked for and gone when the
        // template arrives.
        Engine::Destroy(doomed);
    });
    // Runs the hook once, so `third` refers to a real request before RunUntilDone looks at it.
    runtime.Frame();
    ASSERT_TRUE(RunUntilDone(runtime, third));
    EXPECT_EQ(third.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(third.Error().find("parent was destroyed"), std::string::npos) << third.Error();
    EXPECT_FALSE(loader->IsLoaded(Guid(1)));
}

// The scene takes the place of a handle: what its objects refer to stays loaded as long as the
// scene does.
TEST_F(AddressableLoaderTest, LoadsASceneThroughTheRuntimeAndHoldsWhatItRefersToWhileLoaded) {
    WriteSpawnerScenes();
    Runtime runtime;
    auto loader = MakeLoader();

    auto main = loader->LoadSceneAsync("Main");
    EXPECT_EQ(main.Status(), AsyncOperationStatus::None);
    ASSERT_TRUE(RunUntilDone(runtime, main));
    Engine::Scene* scene = main.Result();
    ASSERT_NE(scene, nullptr) << main.Error();
    // The loaded scene becomes the active one, so code that asks SceneManager sees the same object
    // as the handle.
    EXPECT_EQ(scene, &Engine::SceneManager::GetActiveScene());
    ASSERT_EQ(scene->RootCount(), 1u);
    auto* spawner = scene->GetRootGameObjects().front()->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->m_prefab);
    EXPECT_EQ(spawner->m_prefab->Root().Name(), "Enemy");

    auto other = loader->LoadSceneAsync("Other");
    ASSERT_TRUE(RunUntilDone(runtime, other));
    // One more frame after the new scene is ready, so that the old one is fully unloaded before
    // the checks.
    runtime.Frame();
    EXPECT_EQ(main.Result(), nullptr) << "unloaded by the single load";
    EXPECT_FALSE(loader->IsLoaded(Guid(1))) << "let go with the scene";

    // SceneManager loads find catalogue scenes by address too.
    std::string error;
    // Completes inside the call and reports through `error`, so no frames are needed before the
    // enemy is checked.
    EXPECT_TRUE(runtime.LoadSceneNow("Main", Engine::LoadSceneMode::Additive, error)) << error;
    EXPECT_TRUE(loader->IsLoaded(Guid(1)));
}

// An object kept across loads (a boot screen) keeps what its scene loaded for it.
TEST_F(AddressableLoaderTest, WhatASceneHoldsStaysWhileOneOfItsObjectsIsKeptAcrossLoads) {
    WriteSpawnerScenes();
    Runtime runtime;
    auto loader = MakeLoader();
    auto main = loader->LoadSceneAsync("Main");
    ASSERT_TRUE(RunUntilDone(runtime, main));
    Engine::GameObject* spawner = main.Result()->GetRootGameObjects().front();
    // Must come before the load of Other, which would otherwise destroy the spawner along with its
    // scene.
    Engine::DontDestroyOnLoad(*spawner);

    auto other = loader->LoadSceneAsync("Other");
    ASSERT_TRUE(RunUntilDone(runtime, other));
    runtime.Frame();
    EXPECT_TRUE(loader->IsLoaded(Guid(1))) << "held for the kept spawner";
    EXPECT_TRUE(spawner->GetComponent<Spawner>()->m_prefab);
}

TEST_F(AddressableLoaderTest, AFailedSceneLetsGoOfWhatItResolvedAndAPlainSceneIsFoundByName) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"},
                           {Guid(2), "Broken", "scene", "scenes/Broken.json"}});
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    // The good spawner stands before the unknown component, so the scene has a reference to give
    // back when the build fails.
    m_assets.Write("scenes/Broken.json", R"({ "schema": 1, "kind": "scene", "objects": [
        { "name": "Spawner", "components": [ )" + SpawnerOf(Guid(1)) + R"( ] },
        { "name": "Odd", "components": [ { "type": "NoSuchComponent" } ] } ] })");
    // Not in the catalogue: found as scenes/<name>.json.
    m_assets.Write("scenes/Plain.json", R"({ "schema": 1, "kind": "scene", "objects": [
        { "name": "Spawner", "components": [ )" + SpawnerOf(Guid(1)) + R"( ] } ] })");
    Runtime runtime;
    Engine::LogCapture log;
    auto loader = MakeLoader();

    auto broken = loader->LoadSceneAsync("Broken");
    ASSERT_TRUE(RunUntilDone(runtime, broken));
    EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    for (const char* f : {"\"Broken\"", "scenes/Broken.json", "NoSuchComponent"}) {
        EXPECT_NE(broken.Error().find(f), std::string::npos) << broken.Error();
    }
    EXPECT_FALSE(loader->IsLoaded(Guid(1))) << "the failed build gives its reference back";

    std::string error;
    // The plain scene refers to the enemy by GUID, and that reference is resolved through the
    // catalogue although the scene itself is not listed there.
    ASSERT_TRUE(runtime.LoadSceneNow("Plain", Engine::LoadSceneMode::Additive, error)) << error;
    EXPECT_TRUE(loader->IsLoaded(Guid(1)));
}

// Holds each decode until opened, so a load can be caught in flight.
class GatedDecoder : public Assets::AssetDecoder {
public:
    // Wraps the real decoder, so once the gate is open the results are the same as without it.
    explicit GatedDecoder(std::shared_ptr<const Assets::AssetDecoder> inner) : m_inner(std::move(inner)) {}

    // Runs on the loader's background thread. It reports that it has started before it waits, and
    // the wait has no limit, so a test that starts a decode has to call Open or ending the loader
    // blocks for good.
    Assets::DecodeResult Decode(std::string bytes, const std::string& fileName) const override {
        m_started = true;
        while (!m_open) std::this_thread::sleep_for(1ms);
        return m_inner->Decode(std::move(bytes), fileName);
    }
    // Passed straight on: only the decoding is held back.
    Engine::Loaded<Engine::Object> Build(std::any& data, const std::string& fileName,
                                         Engine::AssetResolver& resolver) const override {
        return m_inner->Build(data, fileName, resolver);
    }

    // Called from the test's thread and bounded to about five seconds, so a load that never
    // reaches the decoder gives false instead of a hang.
    bool WaitUntilStarted() const {
        for (int i = 0; i < 5000 && !m_started; ++i) std::this_thread::sleep_for(1ms);
        return m_started;
    }
    // Stays open from then on, so a decode that starts later passes without waiting.
    void Open() { m_open = true; }

private:
    std::shared_ptr<const Assets::AssetDecoder> m_inner;
    // Written by the background thread and read by the test, hence atomic; mutable because Decode
    // is const.
    mutable std::atomic<bool> m_started{false};
    std::atomic<bool> m_open{false};
};

// Ends the loader and the runtime in turn with one load inside the decoder and a second one
// requested behind it. Both handles must fail with the reason and stay usable afterwards.
TEST_F(AddressableLoaderTest, LoadsInFlightFailWithoutCallbacksWhenTheLoaderOrRuntimeEnds) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"},
                           {Guid(2), "Boss", "prefab", "prefabs/Boss.json"}});
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    m_assets.Write("prefabs/Boss.json", PrefabJson("Boss"));

    for (bool runtimeEnds : {false, true}) {
        SCOPED_TRACE(runtimeEnds ? "the runtime ends first" : "the loader is destroyed");
        auto runtime = std::make_unique<Runtime>();
        auto loader = MakeLoader();
        auto gate = std::make_shared<GatedDecoder>(Assets::FindDecoder(Assets::AssetType::Prefab));
        // Set before the loads below, so that they go through the gate. A new gate is made for
        // each round because an opened one does not close.
        loader->SetDecoder(Assets::AssetType::Prefab, gate);

        int callbacks = 0;
        auto decoding = loader->LoadAssetAsync<Prefab>("Enemy");
        auto queued = loader->LoadAssetAsync<Prefab>("Boss");
        decoding.Completed([&](const auto&) { ++callbacks; });
        queued.Completed([&](const auto&) { ++callbacks; });
        // Without this, the end could come before the decode began, and the test would not cover a
        // load caught in the middle.
        ASSERT_TRUE(gate->WaitUntilStarted());

        // The background thread is joined while it is still decoding.
        std::thread opener([&] {
            // The reset below blocks until the decode ends, so the gate has to be opened from
            // another thread. The pause gives the reset time to begin waiting first.
            std::this_thread::sleep_for(20ms);
            gate->Open();
        });
        if (runtimeEnds) {
            runtime.reset();
        } else {
            loader.reset();
        }
        // A std::thread that is destroyed while still joinable ends the program, so it is joined
        // before the round goes on.
        opener.join();

        const std::string why = runtimeEnds ? "the runtime ended first" : "the asset loader was destroyed first";
        // The handles outlive what ended and still answer for status, error and result, so their
        // state does not depend on the loader being alive.
        for (const auto* handle : {&decoding, &queued}) {
            EXPECT_EQ(handle->Status(), AsyncOperationStatus::Failed);
            EXPECT_NE(handle->Error().find(why), std::string::npos) << handle->Error();
            EXPECT_EQ(handle->Result(), nullptr);
            handle->Release();  // harmless with the loader gone or closed
        }
        EXPECT_NE(decoding.Error().find(Guid(1)), std::string::npos) << decoding.Error();
        EXPECT_EQ(callbacks, 0);

        if (runtimeEnds) {
            // The one case here where a load fails inside the call itself. Elsewhere a new request
            // reads None until a frame delivers it.
            auto late = loader->LoadAssetAsync<Prefab>("Enemy");
            EXPECT_EQ(late.Status(), AsyncOperationStatus::Failed) << "no frame will come to deliver it";
            EXPECT_NE(late.Error().find("the runtime ended first"), std::string::npos) << late.Error();
        }
        // Matters in the round where the runtime ended first: the loader is then destroyed after
        // its runtime. In the other round it is already null and this does nothing.
        loader.reset();
    }
}

// A chain turns the result of one operation into another and owns the operation it waits for, so
// releasing the chain is enough to let go of the asset.
TEST_F(AddressableLoaderTest, AChainCompletesBehindItsFirstAndReleasingItLetsGoOfTheFirst) {
    m_assets.WriteCatalog({{Guid(1), "Enemy", "prefab", "prefabs/Enemy.json"}});
    m_assets.Write("prefabs/Enemy.json", PrefabJson("Enemy"));
    Runtime runtime;
    auto loader = MakeLoader();
    // Receives the finished prefab and returns the object the chain should give out. The string
    // parameter is not used by this step.
    const auto rootOf = [](Prefab* prefab, std::string&) { return &prefab->Root(); };

    auto chained = Assets::Chain<GameObject>(loader->LoadAssetAsync<Prefab>("Enemy"), rootOf);
    // A second chain over the same asset, released while still loading, must not disturb the first
    // one.
    auto cancelled = Assets::Chain<GameObject>(loader->LoadAssetAsync<Prefab>("Enemy"), rootOf);
    int calls = 0;
    cancelled.Completed([&](const auto&) { ++calls; });
    cancelled.Release();
    ASSERT_TRUE(RunUntilDone(runtime, chained));
    ASSERT_NE(chained.Result(), nullptr) << chained.Error();
    EXPECT_EQ(chained.Result()->Name(), "Enemy");

    // Behind a finished load it completes at once.
    auto late = Assets::Chain<GameObject>(loader->LoadAssetAsync<Prefab>("Enemy"), rootOf);
    ASSERT_TRUE(RunUntilDone(runtime, late));
    // `late` is already done, so no frame is run before the status is checked. It also shows that
    // a chain can stand behind another chain.
    auto behindDone = Assets::Chain<Engine::Transform>(late, [](GameObject* root, std::string&) { return &root->GetTransform(); });
    EXPECT_EQ(behindDone.Status(), AsyncOperationStatus::Succeeded);

    chained.Release();
    behindDone.Release();  // and with it `late`
    // Frames in which the callback of the cancelled chain would run if it were still attached.
    runtime.RunFrames(2);
    EXPECT_EQ(calls, 0);
    // A released handle reads None, not Failed: giving up a load is not an error.
    EXPECT_EQ(cancelled.Status(), AsyncOperationStatus::None);
    // Three chains each loaded the enemy, so this holds only if all three holds were given back,
    // including the one reached through `behindDone`.
    EXPECT_FALSE(loader->IsLoaded(Guid(1)));
}

}  // namespace
