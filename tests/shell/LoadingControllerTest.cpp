// The boot through its scene, composed as the game composes it: a boot scene with the
// controller, its splash and loading screen, one boot waiter, and two start modules that each
// hold the loading screen for a while.
#include "shell/LoadingController.h"

#include "core/commands/AbstractCommand.h"
#include "core/waiting/Waiting.h"
#include "meta/core/modules/ModulesController.h"
#include "platform/assets/TempAssets.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "shell/ComposedRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Zarvo::Meta::Core::Modules::Module;
using Zarvo::Meta::Core::Modules::ModulesController;
using Zarvo::Shell::LoadingController;
using Zarvo::Shell::LoadingScreenController;
using AssetsTest::Guid;
using testing::ElementsAre;

// What the boot asked of the test's waiters, shared with the test.
struct Probe {
    // One entry for each call of NeedWaitLoadingScreen, in call order, so the list shows both who
    // was asked and in which frame.
    std::vector<std::string> asks;  // "<module> <frame>"
    int firstHolds = 0;             // asks the first module answers true to
    int secondHolds = 0;
    long long waiterStarted = -1;   // frame of the boot waiter's Execute
    // Set only by an asynchronous ProbeCommand. Tests read it being non-empty as the sign that the
    // waiter has started, and call it to let the boot go on.
    std::function<void()> releaseWaiter;
};
// Global because the modules and the waiter are created from scene and asset data by type name,
// which leaves a test no way to hand them anything.
Probe g_probe;

// Compares first and counts down after: with 2 holds the answers are true, true, false, so a
// module is asked once more than it holds. Further asks go below zero and stay false.
bool Ask(const char* name, int& holds) {
    g_probe.asks.push_back(std::string(name) + " " + std::to_string(Engine::Time::FrameCount()));
    return holds-- > 0;
}

class FirstWaiterModule : public Module, public LoadingController::ILoadingWaiter {
public:
    bool NeedWaitLoadingScreen() override { return Ask("first", g_probe.firstHolds); }
};
class SecondWaiterModule : public Module, public LoadingController::ILoadingWaiter {
public:
    bool NeedWaitLoadingScreen() override { return Ask("second", g_probe.secondHolds); }
};

// Completes inside Execute, or later when the test releases it.
class ProbeCommand : public Zarvo::Core::Commands::AbstractCommand {
public:
    explicit ProbeCommand(bool async) : m_async(async) {}
    void Execute() override {
        // Recorded before completing, since OnCompleted may move the boot on within this same
        // call.
        g_probe.waiterStarted = Engine::Time::FrameCount();
        if (!m_async) {
            OnCompleted(true);
            return;
        }
        // The lambda keeps what KeepAlive returns, so the command can still be completed after
        // Execute has returned. That hold lasts until g_probe is overwritten, at the latest by the
        // next SetUp.
        g_probe.releaseWaiter = [self = KeepAlive(), this] { OnCompleted(true); };
    }

private:
    bool m_async;
};

// The boot's single waiter, created from waiters/Waiter.json. Its m_async field is filled from
// there and decides which kind of command GetWaiter makes.
class ProbeWaiting : public Zarvo::Core::Waiting::Waiting {
public:
    std::shared_ptr<Zarvo::Core::Commands::AbstractCommand> GetWaiter() override {
        return std::make_shared<ProbeCommand>(m_async);
    }
    bool m_async = false;
};

// Runs while the statics are initialised, before a test loads content. The names must equal the
// "type" strings in the JSON below, and the module names are also the ones the module configs and
// Shows use.
const bool registered = Reflect::Register<FirstWaiterModule>("FirstWaiterModule").Base<Module>() &&
                        Reflect::Register<SecondWaiterModule>("SecondWaiterModule").Base<Module>() &&
                        Reflect::Register<ProbeWaiting>("ProbeWaiting")
                            .Base<Zarvo::Core::Waiting::Waiting>()
                            .Field("m_async", &ProbeWaiting::m_async);

const std::string kBoot = Guid(1), kFirst = Guid(2), kSecond = Guid(3), kFirstConfig = Guid(4),
                  kSecondConfig = Guid(5), kWaiter = Guid(6), kSplash = Guid(7);

// The name and scene are pasted in without escaping, so neither may contain a quote or a
// backslash.
std::string ModuleConfig(const std::string& name, const std::string& scene) {
    return R"({"schema": 1, "kind": "asset", "type": "LoadingModuleConfig", "fields": {"m_name": ")" + name +
           R"(", "m_loadMode": "LoadOnStart", "m_scenes": [{"m_mode": "Additive", "m_name": ")" + scene + R"("}]}})";
}

std::string Bool(bool value) { return value ? "true" : "false"; }

// Tests name just the switches they change, as in {.usePercents = false, .asyncWaiter = true}.
// Designated initialisers must keep the order of declaration.
struct BootOptions {
    bool useMorvaneLoadings = true;
    bool usePercents = true;
    bool asyncWaiter = false;
};

class LoadingControllerTest : public testing::Test {
protected:
    // Clears the holds and asks of the test before, so a test sets its own holds in its body,
    // before Boot.
    void SetUp() override { g_probe = {}; }
    // Takes the run down while the assets folder still exists. A test that has already called
    // Reset is fine, because resetting empty pointers does nothing.
    void TearDown() override { m_run.Reset(); }

    // Writes the whole game folder and starts the run over it, but does not load the boot scene;
    // that is left to Boot, so a test can still adjust the probe or the device in between.
    void Compose(const BootOptions& options = {}) {
        // The paths here must match those written below, and the guids are how the assets refer to
        // each other. The loader configs and the terms are written without an entry of their own.
        m_assets.WriteCatalog({{kBoot, "Boot", "scene", "scenes/Boot.json"},
                               {kFirst, "First", "scene", "scenes/First.json"},
                               {kSecond, "Second", "scene", "scenes/Second.json"},
                               {kFirstConfig, "Module/First", "asset", "modules/First.json"},
                               {kSecondConfig, "Module/Second", "asset", "modules/Second.json"},
                               {kWaiter, "Waiter", "asset", "waiters/Waiter.json"},
                               {kSplash, "Animator/splash", "animator_controller", "animations/splash.json"}});
        // The splash's show state has no clip: it lasts one second, 0.1 s at this screen time.
        m_assets.Write("animations/splash.json", R"({"schema": 1, "kind": "asset", "type": "AnimatorController", "fields": {
            "m_parameters": [{"m_name": "show", "m_type": "Trigger"}],
            "m_layers": [{"m_name": "Base", "m_defaultState": "default",
                "m_states": [{"m_name": "default"}, {"m_name": "show"}],
                "m_transitions": [
                    {"m_from": "Any State", "m_to": "show", "m_conditions": [{"m_mode": "If", "m_parameter": "show"}]},
                    {"m_from": "show", "m_to": "default", "m_hasExitTime": true, "m_exitTime": 1}]}]}})");
        // The "ref" numbers point at the "id" of objects in this scene: 2 camera, 3 splash, 4
        // logo, 5 loading screen, 6 bar, 7 percent text. The loading screen starts inactive, so
        // seeing it active later proves the boot turned it on.
        m_assets.Write("scenes/Boot.json", R"({"schema": 1, "kind": "scene", "objects": [
            {"name": "Boot", "components": [{"type": "LoadingController", "fields": {"m_camera": {"ref": 2},
                "m_useMorvaneLoadings": )" + Bool(options.useMorvaneLoadings) + R"(,
                "m_splashScreenController": {"ref": 3}, "m_loadingScreenController": {"ref": 5}}}],
             "children": [
                {"name": "Camera", "id": 2, "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
                {"name": "Splash", "id": 3, "components": [{"type": "SplashScreenController",
                    "fields": {"m_screenTime": 0.1, "m_animator": {"ref": 4}}}],
                 "children": [{"name": "Logo", "id": 4, "components": [{"type": "Animator",
                    "fields": {"m_controller": {"guid": ")" + kSplash + R"("}}}]}]},
                {"name": "Loading", "id": 5, "active": false, "transform": {"type": "RectTransform"},
                 "components": [{"type": "Canvas"}, {"type": "LoadingScreenController", "fields": {
                    "m_progressBar": {"ref": 6}, "m_usePercents": )" + Bool(options.usePercents) + R"(,
                    "m_percent": {"ref": 7}}}],
                 "children": [
                    {"name": "Bar", "id": 6, "transform": {"type": "RectTransform"}, "components": [{"type": "Slider"}]},
                    {"name": "Percent", "id": 7, "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]}]}]})");
        m_assets.Write("scenes/First.json",
                       R"({"schema": 1, "kind": "scene", "objects": [{"name": "First", "components": [{"type": "FirstWaiterModule"}]}]})");
        m_assets.Write("scenes/Second.json",
                       R"({"schema": 1, "kind": "scene", "objects": [{"name": "Second", "components": [{"type": "SecondWaiterModule"}]}]})");
        m_assets.Write("modules/First.json", ModuleConfig("FirstWaiterModule", "First"));
        m_assets.Write("modules/Second.json", ModuleConfig("SecondWaiterModule", "Second"));
        m_assets.Write("waiters/Waiter.json", R"({"schema": 1, "kind": "asset", "type": "ProbeWaiting", "fields": {"m_async": )" +
                                                  Bool(options.asyncWaiter) + "}}");
        // The first module is both the main one and the first in m_configs. The test of the asks
        // relies on it being asked before the second.
        m_assets.Write("resources/LoaderConfigs.json", R"({"schema": 1, "kind": "asset", "type": "LoaderConfigs", "fields": {
            "m_waiters": [{"guid": ")" + kWaiter + R"("}],
            "m_mainModuleConfig": {"guid": ")" + kFirstConfig + R"("},
            "m_configs": [{"guid": ")" + kFirstConfig + R"("}, {"guid": ")" + kSecondConfig + R"("}]}})");
        // Only English and French are offered, so another device language has to fall back.
        m_assets.Write("localization/Terms.json", R"({"schema": 1, "kind": "asset", "type": "LanguageSource", "fields": {
            "m_languages": [{"m_name": "English", "m_code": "en"}, {"m_name": "French", "m_code": "fr"}],
            "m_terms": []}})");
        // Comes last because Start reads the catalogue from the folder straight away.
        m_run.Start(m_assets.Root(), {"Boot", "First", "Second"});
    }

    void Boot(Engine::SystemLanguage deviceLanguage = Engine::SystemLanguage::English) {
        // Needs the runtime made by Compose, and must come before the boot scene loads, as the
        // language is chosen during the boot. A failed assertion here leaves only this helper, not
        // the test.
        m_run.runtime->GetDevice().language = deviceLanguage;
        ASSERT_TRUE(m_run.root->LoadBootScene());
    }

    // Frames until `done`; after each, the target when it changed and whether the loading
    // screen showed.
    bool RunUntil(const std::function<bool()>& done, int frameLimit = 3000) {
        // With a condition that is always false this runs exactly frameLimit frames, which tests
        // use to let time pass.
        for (int i = 0; i < frameLimit && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_run.runtime->Frame();
            if (LoadingController* boot = LoadingController::Instance()) {
                // Sampled once a frame, so a target that is set and passed within one frame is not
                // recorded. A repeated value is dropped, which leaves the list of changes.
                if (m_targets.empty() || m_targets.back() != boot->Progress()) m_targets.push_back(boot->Progress());
                if (Screen() != nullptr && Screen()->GetGameObject().ActiveSelf()) m_loadingScreenShown = true;
            }
        }
        // The condition is asked again after the loop, so it must still hold once it has been met,
        // or a success would be reported as a failure.
        return done();
    }
    bool RunBoot() {
        return RunUntil([] { return LoadingController::Instance() != nullptr && LoadingController::Instance()->IsLoadingComplete(); });
    }

    // Screen and Splash read through the instance without checking it, so call them only once the
    // boot scene has created its controller.
    static LoadingScreenController* Screen() { return LoadingController::Instance()->m_loadingScreenController.Get(); }
    static Engine::GameObject& Splash() { return LoadingController::Instance()->m_splashScreenController->GetGameObject(); }
    // False both for a module that is not loaded and for one that is loaded but not shown.
    bool Shows(const std::string& module) {
        auto controller = m_run.root->Container().Resolve<ModulesController>();
        Module* found = controller->Container().TryGetModule(module);
        return found != nullptr && found->IsShowed().Value();
    }

    // Declared before the run, so the folder is removed after the run is gone.
    AssetsTest::TempAssets m_assets;
    ComposedRun m_run;
    std::vector<float> m_targets;
    bool m_loadingScreenShown = false;
};

TEST_F(LoadingControllerTest, RunsEveryStepInOrderAndEndsWithTheMainModuleShown) {
    Compose({.asyncWaiter = true});
    Boot();
    // An asynchronous waiter makes the first target last across frames, where RunUntil can record
    // it.
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(g_probe.releaseWaiter); }));
    // The waiter holds the boot at its first target.
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(LoadingController::Instance()->Progress(), LoadingController::kWaitersProgress);
    EXPECT_TRUE(g_probe.asks.empty());
    g_probe.releaseWaiter();

    ASSERT_TRUE(RunBoot());
    // All five values appear because the held waiter keeps 0.45 apart from 0.75. The run without
    // loadings, where the waiter completes at once, sees one value fewer.
    EXPECT_THAT(m_targets, ElementsAre(0.0f, 0.45f, 0.75f, 0.99f, 1.0f));
    EXPECT_TRUE(Shows("FirstWaiterModule"));
    // The boot scene has been unloaded, yet the controller and its objects are still read below:
    // they outlive their scene.
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Boot"), nullptr);
    EXPECT_EQ(Engine::QualitySettings::VSyncCount(), 0);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);

    LoadingController& boot = *LoadingController::Instance();
    EXPECT_TRUE(m_loadingScreenShown);
    EXPECT_FALSE(Screen()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(boot.m_camera->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Splash().ActiveSelf());
    EXPECT_EQ(Screen()->m_percent->GetText(), "100%");
    EXPECT_EQ(Screen()->m_progressBar->Value(), 1.0f);
}

TEST_F(LoadingControllerTest, TheCamerasListenerIsOffWhileTheModulesLoadAndOnOnceTheBootIsDone) {
    Compose();
    Boot();
    ASSERT_TRUE(RunUntil([] {
        return LoadingController::Instance() != nullptr &&
               LoadingController::Instance()->Progress() == LoadingController::kModulesProgress;
    }));
    // The pointer is kept and read again after the boot, which works because the camera object is
    // switched off at the end, not destroyed.
    auto* listener = LoadingController::Instance()->m_camera->GetComponent<Engine::AudioListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(listener->Enabled()) << "the modules' scenes bring their own";
    ASSERT_TRUE(RunBoot());
    // Enabled() is the component's own switch: it is on again even though the camera's object is
    // inactive once the boot is done.
    EXPECT_TRUE(listener->Enabled());
}

TEST_F(LoadingControllerTest, AWaiterThatCompletesAtOnceMovesToTheNextTargetInTheSameFrame) {
    Compose();
    Boot();
    long long reached = -1;
    ASSERT_TRUE(RunUntil([&] {
        LoadingController* boot = LoadingController::Instance();
        // Keeps only the first frame in which the modules' target is seen. Once set, the value
        // stays, so the condition still holds when RunUntil asks it again.
        if (boot != nullptr && reached < 0 && boot->Progress() == LoadingController::kModulesProgress) {
            reached = Engine::Time::FrameCount();
        }
        return reached >= 0;
    }));
    // The waiter started and the modules' target was set within one frame, so no frame was lost
    // between the two steps.
    EXPECT_EQ(reached, g_probe.waiterStarted);
    // Commands waiting for a scene hold themselves until it is in: let them finish.
    EXPECT_TRUE(RunBoot());
}

TEST_F(LoadingControllerTest, AsksTheLoadingWaitersInTurn) {
    Compose();
    // Two holds and one hold give 3 + 2 = 5 asks: true, true, false from the first module, then
    // true, false from the second. If the first ask is in frame n, the frames are n, n+1, n+2,
    // n+2, n+3.
    g_probe.firstHolds = 2;
    g_probe.secondHolds = 1;
    Boot();
    ASSERT_TRUE(RunBoot());
    // One ask a frame while a module holds; the second is first asked in the frame the first let go.
    ASSERT_EQ(g_probe.asks.size(), 5u);
    // Entries read "<module> <frame>", so the number starts one past the space: "first 120" gives
    // 120.
    auto frameOf = [](std::size_t i) { return std::stoll(g_probe.asks[i].substr(g_probe.asks[i].find(' ') + 1)); };
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(g_probe.asks[i].substr(0, g_probe.asks[i].find(' ')), i < 3 ? "first" : "second");
    EXPECT_EQ(frameOf(1), frameOf(0) + 1);
    EXPECT_EQ(frameOf(3), frameOf(2));
    EXPECT_EQ(frameOf(4), frameOf(3) + 1);
}

TEST_F(LoadingControllerTest, WithoutItsLoadingsTheBootHidesTheSplashAndStillRunsEveryStep) {
    Compose({.useMorvaneLoadings = false});
    g_probe.firstHolds = 1;
    Boot();
    ASSERT_TRUE(RunBoot());
    EXPECT_FALSE(m_loadingScreenShown);
    Engine::Transform& splash = Splash().GetTransform();
    // The splash object is not what gets hidden here: its only child, the logo, is switched off.
    ASSERT_EQ(splash.ChildCount(), 1);
    EXPECT_FALSE(splash.GetChild(0)->GetGameObject().ActiveSelf());
    // The probe starts at -1, so another value means the waiter's Execute did run.
    EXPECT_NE(g_probe.waiterStarted, -1);
    // One hold gives two asks of the first module, and the second lets go at its only ask: 2 + 1 =
    // 3.
    EXPECT_EQ(g_probe.asks.size(), 3u);
    // The waiter completes at once: 0.45 and 0.75 fall in one frame.
    EXPECT_THAT(m_targets, ElementsAre(0.0f, 0.75f, 0.99f, 1.0f));
    EXPECT_TRUE(Shows("FirstWaiterModule"));
}

TEST_F(LoadingControllerTest, WithoutPercentsTheTextStaysHiddenWhileTheBarMoves) {
    // The waiter is never released, so the boot stays at its first target and the loading screen
    // is still up when it is examined.
    Compose({.usePercents = false, .asyncWaiter = true});
    Boot();
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(g_probe.releaseWaiter); }));
    // Ten more frames give the bar time to move off zero.
    RunUntil([] { return false; }, 10);
    EXPECT_GT(Screen()->m_progressBar->Value(), 0.0f);
    EXPECT_FALSE(Screen()->m_percent->GetGameObject().ActiveSelf());
}

TEST_F(LoadingControllerTest, TakesTheDeviceLanguageWhenSupportedElseEnglish) {
    using Engine::SystemLanguage;
    struct Case {
        SystemLanguage device;
        const char* language;
        const char* code;
    };
    // French is in the terms and is taken as it is, while Thai is not and ends as English.
    for (const Case& c : {Case{SystemLanguage::French, "French", "fr"}, Case{SystemLanguage::Thai, "English", "en"}}) {
        SCOPED_TRACE(Engine::LanguageName(c.device));
        Compose();
        Boot(c.device);
        // The language is already chosen when the controller first appears, so the rest of the
        // boot need not run.
        ASSERT_TRUE(RunUntil([] { return LoadingController::Instance() != nullptr; }));
        EXPECT_EQ(Localization::LocalizationManager::CurrentLanguage(), c.language);
        EXPECT_EQ(Localization::LocalizationManager::CurrentLanguageCode(), c.code);
        // Start replaces the runtime before the root, so the old run must be gone before the next
        // Compose; otherwise the old root would outlive the runtime it was built on.
        m_run.Reset();
    }
}

TEST_F(LoadingControllerTest, ASecondControllerDestroysItsOwnObject) {
    Compose();
    Boot();
    ASSERT_TRUE(RunBoot());
    LoadingController* first = LoadingController::Instance();
    // The finished boot has unloaded its scene but kept its controller, so loading the scene again
    // brings in a second controller beside the first.
    ASSERT_TRUE(m_run.root->Scenes().LoadScene("Boot", Engine::LoadSceneMode::Additive));
    ASSERT_TRUE(RunUntil([] { return Engine::SceneManager::GetSceneByName("Boot") != nullptr; }));
    // Two extra frames let the destruction take effect before the roots are listed.
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(LoadingController::Instance(), first);
    // The scene itself stays loaded; only the root object that carried the second controller must
    // be missing from it.
    for (Engine::GameObject* root : Engine::SceneManager::GetSceneByName("Boot")->GetRootGameObjects()) {
        EXPECT_NE(root->Name(), "Boot");
    }
    EXPECT_TRUE(first->IsActiveAndEnabled());
}

}  // namespace

// The loading screen alone: what it shows for a shown value, straight after a target is set.
TEST(LoadingScreenController, ShowsTheTruncatedPercent) {
    Engine::Runtime runtime;
    Engine::GameObject* screen = Engine::GameObject::Create("Loading");
    auto* controller = screen->AddComponent<LoadingScreenController>();
    // The text is set before Initialize, which writes the starting 0% into it. The bar is left
    // unset, so the percent is shown without one.
    controller->m_percent = Engine::GameObject::Create("Percent", &screen->GetTransform())->AddComponent<Engine::UI::Text>();
    controller->m_speed = 1000.0f;  // the shown value reaches each target in one frame
    controller->Initialize();
    EXPECT_EQ(controller->m_percent->GetText(), "0%");
    // The value is cut, not rounded: 0.999 is 99.9 percent and shows 99%, 0.456 shows 45%. Only a
    // full 1.0 may read 100%. The second target is lower than the first, so the text must also
    // follow downwards.
    for (auto [target, text] : {std::pair{0.999f, "99%"}, std::pair{0.456f, "45%"}, std::pair{1.0f, "100%"}}) {
        controller->ChangeProgress(target);
        runtime.Frame();
        runtime.Frame();
        EXPECT_EQ(controller->m_percent->GetText(), text) << target;
    }
}

// A new target restarts the bar from the target before, wherever the bar had got to: at the
// shipped speed it is still far behind.
TEST(LoadingScreenController, ANewTargetStartsTheBarFromTheLastTarget) {
    Engine::Runtime runtime;
    Engine::GameObject* screen = Engine::GameObject::Create("Loading");
    auto* controller = screen->AddComponent<LoadingScreenController>();
    // Here only the bar is set and the percent text is left out.
    controller->m_progressBar = Engine::GameObject::Create("Bar", &screen->GetTransform())->AddComponent<Engine::UI::Slider>();
    controller->m_speed = 0.5f;
    controller->Initialize();
    controller->ChangeProgress(0.45f);
    runtime.RunFrames(10);
    // After ten frames the bar is above zero but below 0.1, so it cannot reach 0.45 in the next
    // frame by moving on from where it is.
    const float eased = controller->m_progressBar->Value();
    EXPECT_GT(eased, 0.0f);
    EXPECT_LT(eased, 0.1f) << "still far from the first target";

    controller->ChangeProgress(0.75f);
    runtime.Frame();
    // One frame after the new target the bar is just past 0.45, the target before, and not near
    // the eased value under 0.1 nor at 0.75. The upper bound shows that it starts there and still
    // has the way to 0.75 to go.
    EXPECT_GE(controller->m_progressBar->Value(), 0.45f);
    EXPECT_LT(controller->m_progressBar->Value(), 0.46f);
}
