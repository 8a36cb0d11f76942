// Modules loaded, registered, shown, hidden and unloaded through the composition root: scene
// modules and template modules written as content into a throwaway assets folder.
#include "core/ads/IAds.h"
#include "core/ads/ZarvoAdsProxy.h"
#include "core/ads/ZarvoAdsSimulator.h"
#include "core/analytics/IAnalytics.h"
#include "core/analytics/ZarvoAdsAnalytics.h"
#include "core/analytics/ZarvoAnalyticsProxy.h"
#include "meta/core/modules/LoadModuleByConfigCommand.h"
#include "meta/core/modules/ModuleViewBase.h"
#include "meta/core/modules/ModulesController.h"
#include "meta/core/modules/ScriptableModuleInstaller.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/assets/TempAssets.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "shell/ComposedRun.h"
#include "shell/CompositionRoot.h"
#include "shell/LoaderConfigs.h"
#include "storage/DataModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Zarvo::Meta::Core::Modules;
using AssetsTest::Guid;
using testing::ElementsAre;

// Drives ModulesController inside a composed run that reads JSON content from disk. Boot writes a
// shop module that lives in a scene and a bag module that lives in a template, starts the run, and
// turns four controller events into lines of m_events. A test then asks for a show, a hide or a
// load, pumps frames with RunUntil because loading spreads over frames, and compares the recorded
// lines with the expected order. The stub types are registered for reflection because the content
// names them by string. Two installers let a test change the bindings before Boot starts the run.
class ShopModule : public Module {};
class ShopView : public ModuleView<ShopModule> {};
class BagModule : public Module {};
// Stands in for a show condition. The answer comes from m_allow, which the content sets through
// reflection, so Boot decides it by writing the validator's record and no test has to reach the
// instance.
class BagValidator : public ModuleShowValidator {
public:
    bool m_allow = true;
    bool CanShow(const std::shared_ptr<BaseModule::AbstractArgs>&) override { return m_allow; }
};

// The strings must match the "type" values in the JSON that Boot writes. The chain runs left to
// right and stops at the first false, and the intermediate ModuleView<ShopModule> is registered
// too, so ShopView has an unbroken line of bases up to ModuleViewBase.
const bool registered = Reflect::Register<ShopModule>("ShopModule").Base<Module>() &&
                        Reflect::Register<ModuleView<ShopModule>>("ModuleView<ShopModule>").Base<ModuleViewBase>() &&
                        Reflect::Register<ShopView>("ShopView").Base<ModuleView<ShopModule>>() &&
                        Reflect::Register<BagModule>("BagModule").Base<Module>() &&
                        Reflect::Register<BagValidator>("BagValidator")
                            .Base<ModuleShowValidator>()
                            .Field("m_allow", &BagValidator::m_allow);

// Asset GUIDs of the fixture.
const std::string kShopScene = Guid(1), kBagTemplate = Guid(2), kShopConfig = Guid(3), kBagConfig = Guid(4),
                  kBagValidator = Guid(5);

// Builds the JSON record of one module configuration. `mode` and `scenes` are pasted in as raw
// JSON, so a mode has to bring its own quotes: "\"LoadOnStart\"" becomes "m_loadMode":
// "LoadOnStart". The name and the two GUIDs get their quotes here. An empty `moduleRef` or
// `validator` leaves its field out altogether. Nothing is escaped, so the arguments must not
// contain quotes of their own.
std::string Config(const std::string& name, const std::string& mode, const std::string& scenes,
                   const std::string& moduleRef, const std::string& validator = "") {
    return R"({"schema": 1, "kind": "asset", "type": "LoadingModuleConfig", "fields": {"m_name": ")" + name +
           R"(", "m_loadMode": )" + mode + R"(, "m_scenes": )" + scenes +
           (moduleRef.empty() ? "" : R"(, "m_moduleRef": {"m_AssetGUID": ")" + moduleRef + R"("})") +
           (validator.empty() ? "" : R"(, "m_validator": {"guid": ")" + validator + R"("})") + "}}";
}

class ModulesTest : public testing::Test {
protected:
    // `shopMode`, `bagMode`: the configurations' m_loadMode as content writes it.
    void Boot(const std::string& shopMode = "\"UnloadOnHide\"", const std::string& bagMode = "\"UnloadOnHide\"",
              bool bagAllowed = true, std::shared_ptr<DI::Installer> installer = nullptr) {
        // Each row ties a GUID to the kind and the path of a file. The records written below refer
        // to each other by GUID, so a path here has to equal the one given to Write, and the
        // scene's name has to equal the one in the configurations' m_scenes.
        m_assets.WriteCatalog({{kShopScene, "Shop", "scene", "scenes/Shop.json"},
                               {kBagTemplate, "Bag", "prefab", "prefabs/Bag.json"},
                               {kShopConfig, "Module/Shop", "asset", "modules/Shop.json"},
                               {kBagConfig, "Module/Bag", "asset", "modules/Bag.json"},
                               {kBagValidator, "Module/BagValidator", "asset", "modules/BagValidator.json"}});
        // The view comes first in the scene; the module still binds first.
        m_assets.Write("scenes/Shop.json", R"({"schema": 1, "kind": "scene", "objects": [
            {"name": "View", "components": [{"type": "ShopView"}]},
            {"name": "Shop", "components": [{"type": "ShopModule"}]}]})");
        // The template brings its own GameObjectContext and installer beside the module, which is
        // why a shown bag has a context of its own to check.
        m_assets.Write("prefabs/Bag.json", R"({"schema": 1, "kind": "prefab", "root": {"name": "Bag", "components": [
            {"type": "GameObjectContext"}, {"type": "PrefabModuleInstaller"}, {"type": "BagModule"}]}})");
        // The empty module reference keeps m_moduleRef out of the record, so the shop can come
        // only from its scene.
        m_assets.Write("modules/Shop.json", Config("ShopModule", shopMode, R"([{"m_mode": "Additive", "m_name": "Shop"}])", ""));
        // Both a template and a scene: the template wins.
        m_assets.Write("modules/Bag.json", Config("BagModule", bagMode, R"([{"m_mode": "Additive", "m_name": "Shop"}])",
                                                  kBagTemplate, kBagValidator));
        m_assets.Write("modules/BagValidator.json", R"({"schema": 1, "kind": "asset", "type": "BagValidator", "fields": {"m_allow": )" +
                                                        std::string(bagAllowed ? "true" : "false") + "}}");
        // The loader's list holds both configurations, and the shop is also named as the main one.
        // A module missing from this list could not be found by name, as "NoSuchModule" is not.
        m_assets.Write("resources/LoaderConfigs.json", R"({"schema": 1, "kind": "asset", "type": "LoaderConfigs", "fields": {
            "m_mainModuleConfig": {"guid": ")" + kShopConfig + R"("},
            "m_configs": [{"guid": ")" + kShopConfig + R"("}, {"guid": ")" + kBagConfig + R"("}]}})");

        // Started only after the content is on disk. The bag's template is read later, when a load
        // asks for it, and one test relies on this by overwriting that file after Boot.
        m_run.Start(m_assets.Root(), {"Shop"}, installer);
        m_controller = m_run.root->Container().Resolve<ModulesController>();
        ASSERT_NE(m_controller, nullptr);
        // The handlers capture the fixture, so it owns the subscriptions. They are added after the
        // start, so m_events holds only what happens from here on.
        m_subscriptions.push_back(m_controller->ModuleAddedEvent().Add([this](Module& m) { Note("added", m); }));
        m_subscriptions.push_back(m_controller->ModuleRemoveEvent().Add([this](Module& m) { Note("removed", m); }));
        m_subscriptions.push_back(m_controller->OnModuleShowEvent().Add([this](Module& m) { Note("shown", m); }));
        m_subscriptions.push_back(m_controller->OnModuleHideEvent().Add([this](Module& m) { Note("hidden", m); }));
    }
    void TearDown() override {
        // The fixture lets go of its handlers and of its controller pointer before the run is
        // reset, so it holds nothing of the run while the run is taken down.
        m_subscriptions.clear();
        m_controller.reset();
        m_run.Reset();
    }

    // Produces lines such as "added ShopModule", so one ElementsAre checks the kind, the module
    // and the order of events together.
    void Note(const std::string& what, Module& module) { m_events.push_back(what + " " + module.TypeName()); }

    // Frames, with a moment between them for the loader's thread, until `done` or the limit.
    bool RunUntil(const std::function<bool()>& done, int frameLimit = 2000) {
        // The condition is tested before each frame and once more at the end, so it must be cheap
        // and repeatable. If it holds on entry, no frame runs. A condition that is false
        // throughout runs exactly `frameLimit` frames, which tests use as a plain wait: a limit of
        // 20 gives 20 frames, and the result is ignored.
        for (int i = 0; i < frameLimit && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_run.runtime->Frame();
        }
        return done();
    }
    bool Shows(const std::string& name) {
        // A module that is not registered yet gives null here, which is an ordinary answer while a
        // load is polled. GetModule would add a "not found" line to the log on every try.
        Module* module = m_controller->Container().TryGetModule(name);
        return module != nullptr && module->IsShowed().Value();
    }

    // Declared before the run, so it is destroyed after it, and the folder outlives whatever still
    // reads from it.
    AssetsTest::TempAssets m_assets;
    ComposedRun m_run;
    std::shared_ptr<ModulesController> m_controller;
    std::vector<Rx::Subscription> m_subscriptions;
    std::vector<std::string> m_events;
};

// A second data model, bound before the user (installers given to the root run first).
struct Crate {
    // The default that the damaged-record test expects to find untouched.
    int m_count = 2;
};
class CrateModel : public Zarvo::Meta::Core::Model::DataModel<Crate> {};
const bool crateRegistered =
    Reflect::Register<Crate>("ModulesTest.Crate").Field("m_count", &Crate::m_count) &&
    Reflect::Register<CrateModel>("ModulesTest.CrateModel").Base<Zarvo::Meta::Core::Model::DataModel<>>();
// Equal to the name CrateModel is registered under, and the key its record is stored by. A test
// that writes to this key feeds the model's load.
const std::string kCrateKey = "ModulesTest.CrateModel";

class CrateInstaller final : public DI::Installer {
public:
    // BindData makes the crate one of the data models that the start loader loads, beside the
    // user.
    void InstallBindings(DI::Container& container) override { ScriptableModuleInstaller::BindData<CrateModel>(container); }
};

// Re-binds the ad service, as an ad network's installer does after the defaults.
class NetworkAdsInstaller final : public DI::Installer {
public:
    // Public and created with the installer, so a test can compare this very instance with the one
    // the proxy wraps.
    std::shared_ptr<Zarvo::Core::Ads::IAds> m_ads = std::make_shared<Modules::Core::Scripts::ZarvoAdsSimulator>();
    void InstallBindings(DI::Container& container) override { container.Rebind<Zarvo::Core::Ads::IAds>().FromInstance(m_ads); }
};

TEST_F(ModulesTest, TheDefaultServicesComeWrappedInTheirProxies) {
    Boot();
    using Zarvo::Meta::Modules::Ads::ZarvoAdsProxy;
    using Zarvo::Meta::Modules::Analytics::ZarvoAnalyticsProxy;
    // The interface is what callers resolve. The cast gives null if the plain service were bound
    // in place of its proxy, so the assertion checks the wrapping itself.
    auto ads = std::dynamic_pointer_cast<ZarvoAdsProxy>(m_run.root->Container().Resolve<Zarvo::Core::Ads::IAds>());
    ASSERT_NE(ads, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Modules::Core::Scripts::ZarvoAdsSimulator>(ads->Ads), nullptr);
    auto analytics =
        std::dynamic_pointer_cast<ZarvoAnalyticsProxy>(m_run.root->Container().Resolve<Zarvo::Core::Analytics::IAnalytics>());
    ASSERT_NE(analytics, nullptr);
    // The analytics installer has re-bound the dummy to the fan-out.
    EXPECT_EQ(analytics->Analytics(), std::static_pointer_cast<Zarvo::Core::Analytics::IAnalytics>(ZarvoAdsAnalytics::Instance()));
    EXPECT_EQ(ads->Analytics, analytics);  // the ads proxy reports through the wrapped analytics
}

TEST_F(ModulesTest, ALaterInstallersRebindingWinsAndIsWrappedToo) {
    // Kept in a local because the check at the end needs the installer's own ad service. Identity
    // matters here: another simulator of the same type would not show that the rebinding was the
    // one wrapped.
    auto network = std::make_shared<NetworkAdsInstaller>();
    Boot("\"UnloadOnHide\"", "\"UnloadOnHide\"", true, network);
    auto ads = std::dynamic_pointer_cast<Zarvo::Meta::Modules::Ads::ZarvoAdsProxy>(
        m_run.root->Container().Resolve<Zarvo::Core::Ads::IAds>());
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->Ads, network->m_ads);
}

TEST_F(ModulesTest, ASceneModuleShowsAtTheEndOfTheFrameItLoadedAndAgainInTheSameFrameOnceLoaded) {
    Boot("\"LoadOnStart\"");
    // True means the request was accepted, not that the module is visible. The scene still has to
    // load, so Shows is false on the next line and turns true only after frames have run.
    ASSERT_TRUE(m_controller->TryShowModule("ShopModule", nullptr));
    EXPECT_FALSE(Shows("ShopModule"));
    ASSERT_TRUE(RunUntil([&] { return Shows("ShopModule"); }));
    Module* shop = m_controller->Container().GetModule("ShopModule");
    auto* view = m_controller->Container().GetContainer("ShopModule")->View();
    ASSERT_NE(view, nullptr);
    // The static_cast is valid because the scene puts a ShopView beside this module. The view
    // stands before the module in the scene file, so a match shows that file order does not decide
    // the binding.
    EXPECT_EQ(static_cast<ShopView*>(view)->Module(), shop);  // bound after its module
    EXPECT_EQ(m_controller->Container().GetActiveModule(), shop);

    // Not unloaded on hide: it stays registered and shows again at once.
    m_controller->HideModule("ShopModule");
    EXPECT_EQ(m_controller->Container().GetActiveModule(), nullptr);
    // Gives an unload time to happen, if one had been started by the hide. The show that follows
    // needs no frame, which proves the module was kept.
    m_run.runtime->Frame();
    ASSERT_TRUE(m_controller->TryShowModule("ShopModule", nullptr));
    EXPECT_TRUE(Shows("ShopModule"));
    // A single "added" for two shows: the second show uses the module that is already registered.
    EXPECT_THAT(m_events, ElementsAre("added ShopModule", "shown ShopModule", "hidden ShopModule", "shown ShopModule"));
}

TEST_F(ModulesTest, ASceneModuleUnloadedOnHideLeavesTheRegistry) {
    Boot();
    ASSERT_TRUE(m_controller->TryShowModule("ShopModule", nullptr));
    ASSERT_TRUE(RunUntil([&] { return Shows("ShopModule"); }));
    m_controller->HideModule("ShopModule");
    // Ten frames are the most the unload may take. Without the small limit, a slow unload would
    // still pass.
    ASSERT_TRUE(RunUntil([&] { return m_controller->Container().ModuleContainersCount() == 0; }, 10));
    EXPECT_EQ(m_run.runtime->FindScene("Shop"), nullptr);
    // The hide is reported before the removal, so a listener to the hide event still deals with a
    // registered module.
    EXPECT_THAT(m_events, ElementsAre("added ShopModule", "shown ShopModule", "hidden ShopModule", "removed ShopModule"));
}

TEST_F(ModulesTest, ATemplateModuleLoadsOnlyItsTemplateAndItsCopyIsDestroyedByAHide) {
    Boot();
    ASSERT_TRUE(m_controller->TryShowModule("BagModule", nullptr));
    ASSERT_TRUE(RunUntil([&] { return Shows("BagModule"); }));
    EXPECT_EQ(m_run.runtime->FindScene("Shop"), nullptr);  // its scenes are not loaded
    Module* bag = m_controller->Container().GetModule("BagModule");
    ASSERT_NE(bag->Context(), nullptr);
    // `bag` points into the copy that this hide destroys, so the pointer is not used again below.
    m_controller->HideModule(*bag);
    ASSERT_TRUE(RunUntil([&] { return m_controller->Container().ModuleContainersCount() == 0; }, 10));
    EXPECT_THAT(m_events, ElementsAre("added BagModule", "shown BagModule", "hidden BagModule", "removed BagModule"));
}

TEST_F(ModulesTest, ATemplateThatDoesNotLoadCompletesItsCommandWithFalse) {
    Boot();
    // The text is cut off after "root":, so it cannot be parsed. It replaces the good template
    // before anything has asked for it.
    m_assets.Write("prefabs/Bag.json", "{ \"schema\": 1, \"kind\": \"prefab\", \"root\": ");
    auto* config = m_controller->Loader().GetLoadModuleConfig("BagModule");
    ASSERT_NE(config, nullptr);
    auto command = m_run.root->Container().Resolve<Zarvo::Core::Commands::custom::LoadModulePrefabCommand::Factory>()->Create(
        config->ModuleRef());
    // An optional keeps "not completed yet" apart from "completed with false". The wait ends on
    // has_value, and only then is the answer checked.
    std::optional<bool> result;
    Zarvo::Core::Commands::AddCompletedHandler(*command, [&result](Zarvo::Core::Commands::ICommand&, bool r) { result = r; });
    Engine::LogCapture log;
    command->Execute();
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The module template " + kBagTemplate + " does not load"));
    EXPECT_EQ(m_controller->Container().ModuleContainersCount(), 0u);
}

TEST_F(ModulesTest, AValidatorThatRefusesLoadsNothing) {
    Boot("\"UnloadOnHide\"", "\"UnloadOnHide\"", false);
    EXPECT_FALSE(m_controller->TryShowModule("BagModule", nullptr));
    // No configuration has this name, so the request is refused before any load, with the same
    // false as a refusing validator.
    EXPECT_FALSE(m_controller->TryShowModule("NoSuchModule", nullptr));
    // Twenty frames in which a load started by mistake could still register a module or raise an
    // event.
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(m_controller->Container().ModuleContainersCount(), 0u);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ModulesTest, OnStartOnlyModulesMarkedToLoadOnStartLoad) {
    Boot("\"LoadOnStart\"", "\"UnloadOnHide\"");
    // Execute on this loader first loads the data models and then the modules marked for the
    // start. The completion handler is added before Execute, so a completion inside that call
    // would be noticed too.
    auto loader = m_controller->GetModulesLoader(true);
    bool done = false;
    Zarvo::Core::Commands::AddCompletedHandler(*loader, [&done](Zarvo::Core::Commands::ICommand&, bool result) {
        // Takes the result, not just the fact of completion, so a loader that ends with false
        // leaves the wait to run out and fails the test.
        done = result;
    });
    loader->Execute();
    // The data models load first, inside Execute: the user is stored and read back.
    auto user = m_run.root->Container().Resolve<StorageTesting::User>();
    EXPECT_TRUE(user->JustCreate());
    EXPECT_TRUE(StorageTesting::StoredUser().is_object());
    ASSERT_TRUE(RunUntil([&] { return done; }));
    // A few more frames, in case the bag were loading behind the shop.
    RunUntil([] { return false; }, 5);
    EXPECT_NE(m_controller->Container().TryGetModule("ShopModule"), nullptr);
    EXPECT_EQ(m_controller->Container().TryGetModule("BagModule"), nullptr);
    // Loading at the start registers the shop but does not show it, so no "shown" line follows.
    EXPECT_THAT(m_events, ElementsAre("added ShopModule"));
}

// A damaged record fails its own model's load only: the crate, bound before the user, keeps
// its default record and its text aside, while the user and the start modules still load.
TEST_F(ModulesTest, ADamagedRecordLeavesItsModelAtItsDefaultsAndTheOtherModelsAndTheModulesStillLoad) {
    // The installer puts the crate ahead of the user, so the failing load comes first and the
    // user's load proves that the sequence went on.
    Boot("\"LoadOnStart\"", "\"UnloadOnHide\"", true, std::make_shared<CrateInstaller>());
    Engine::PlayerPrefs::SetString(kCrateKey, "{\"m_count\": ");
    Engine::PlayerPrefs::SetString(StorageTesting::kUserKey, R"({"CurrentLevelIndex": {"Value": 3}})");
    Engine::LogCapture log;
    auto loader = m_controller->GetModulesLoader(true);
    std::optional<bool> result;
    Zarvo::Core::Commands::AddCompletedHandler(*loader, [&result](Zarvo::Core::Commands::ICommand&, bool r) { result = r; });
    loader->Execute();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error on load ModulesTest.CrateModel by key 'ModulesTest.CrateModel'"));
    EXPECT_EQ(m_run.root->Container().Resolve<CrateModel>()->Data().m_count, 2);
    // The unreadable text is kept letter for letter under a second key derived from the model's
    // own, so it is not lost when the model falls back to its defaults.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Zarvo::Storage::Storage::DamagedKey(kCrateKey)), "{\"m_count\": ");
    EXPECT_EQ(m_run.root->Container().Resolve<StorageTesting::User>()->Data().CurrentLevelIndex.Value(), 3);
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // A failed model counts as handled: the loader ends with true and the sequence around it
    // reports no failure.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Sequence command failed."));
    RunUntil([] { return false; }, 5);
    EXPECT_THAT(m_events, ElementsAre("added ShopModule"));
}

TEST_F(ModulesTest, EveryDataModelBindingIsTheInstanceOfItsOwnBinding) {
    Boot();
    // Resolving by the common base must yield the same object as resolving by the concrete type.
    // Two instances would let the loader fill one user while the game reads another.
    auto models = m_run.root->Container().ResolveAll<Zarvo::Meta::Core::Model::DataModel<>>();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].get(), m_run.root->Container().Resolve<StorageTesting::User>().get());
}

TEST_F(ModulesTest, LookupsOfModulesNotRegisteredSayWhatWasLookedFor) {
    Boot();
    Engine::LogCapture log;
    EXPECT_EQ(m_controller->Container().GetModule("ShopModule"), nullptr);
    EXPECT_EQ(m_controller->Container().GetContainer("ShopModule"), nullptr);
    // The capture starts after Boot, so these are the lines of the two lookups alone, one for each
    // and in call order.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].message, "Zarvo.Meta.Core.Modules.Module 'ShopModule' not found");
    EXPECT_EQ(log.Lines()[1].message, "Zarvo.Meta.Core.Modules.Container 'ShopModule' not found");
}

TEST_F(ModulesTest, AContainerWithTwoModulesRegistersTheFirstAndSaysSo) {
    Boot();
    // A container apart from the root's. The two components bind themselves into it directly,
    // without a scene or a template.
    DI::Container container;
    auto* first = Engine::GameObject::Create("First")->AddComponent<ShopModule>();
    auto* second = Engine::GameObject::Create("Second")->AddComponent<BagModule>();
    first->InstallBindings(container);
    second->InstallBindings(container);
    Engine::LogCapture log;
    m_controller->AddModuleFromContainer(container);
    // The module bound first wins. The error names the objects involved, hence the search for
    // "First (".
    EXPECT_EQ(m_controller->Container().GetModule(container), first);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Found many modules for "));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "First ("));
    // The registry finds the module by this container, a local that is gone before TearDown runs,
    // so the entry is removed while the container still exists.
    m_controller->RemoveModule(container);
    EXPECT_EQ(m_controller->Container().ModuleContainersCount(), 0u);
}

}  // namespace
