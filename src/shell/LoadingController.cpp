/*
 * Runs the boot as a chain of routines and afterwards switches scenes on request. Start claims the
 * single instance and launches Load, which hands over to WaitResources and that to LoadModules;
 * each starts the next as its last step, so the stages do not overlap. Progress goes through
 * SetProgress, which keeps the target here and passes it to the loading screen when there is one.
 * The camera serves the boot and the later switches alike: it is on while scenes change and off at
 * the end.
 */
#include "shell/LoadingController.h"

#include "core/commands/ICommand.h"
#include "meta/core/modules/LoadingModuleConfig.h"
#include "meta/core/modules/ModulesController.h"
#include "platform/audio/AudioListener.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace Zarvo::Shell {
namespace {

using C = LoadingController;
using Zarvo::Meta::Core::Modules::Module;

const bool registered = Reflect::Register<C>("LoadingController")
                            .Field("m_camera", &C::m_camera)
                            .Field("m_useMorvaneLoadings", &C::m_useMorvaneLoadings)
                            .Field("m_splashScreenController", &C::m_splashScreenController)
                            .Field("m_loadingScreenController", &C::m_loadingScreenController)
                            .Inject("m_modulesController", &C::m_modulesController);

bool IsLoaded(const std::string& sceneName) { return Engine::SceneManager::GetSceneByName(sceneName) != nullptr; }

// The loaded scene of build index 0, if any.
Engine::Scene* BootScene() {
    auto scenes = Engine::Runtime::Current().LoadedScenes();
    auto it = std::ranges::find_if(scenes, [](Engine::Scene* s) { return s->BuildIndex() == 0; });
    return it == scenes.end() ? nullptr : *it;
}

// Starts unloading the active scene; the name to wait for, empty when it cannot unload.
std::string UnloadActiveScene() {
    std::string name = Engine::SceneManager::GetActiveScene().Name();
    return Engine::SceneManager::UnloadScene(name) ? name : std::string();
}

}  // namespace

void LoadingController::Start() {
    // A second copy removes its own object and leaves before it touches the language, the frame
    // rate or the running boot.
    if (s_instance && s_instance.Get() != this) {
        Engine::Destroy(&GetGameObject());
        return;
    }
    s_instance = this;
    InitializeLocalization();
    Engine::QualitySettings::SetVSyncCount(0);
    Engine::Application::SetTargetFrameRate(kTargetFrameRate);
    // LoadModules unloads the boot scene this object came from and still has steps to run after
    // that, so the object has to outlive its scene.
    Engine::DontDestroyOnLoad(GetGameObject());
    StartRoutine(Load());
}

void LoadingController::OnDestroy() {
    // A duplicate that destroys itself also gets here; the check keeps it from clearing the handle
    // to the live instance.
    if (s_instance.Get() == this) s_instance = nullptr;
}

void LoadingController::InitializeLocalization() {
    using Localization::LocalizationManager;
    auto& sources = LocalizationManager::GlobalSources();
    // The source list is global, so the name is added only when it is missing and a second boot in
    // the same process adds no duplicate.
    if (std::ranges::find(sources, LocalizationManager::kLanguageSourceName) == sources.end()) {
        sources.emplace_back(LocalizationManager::kLanguageSourceName);
    }
    LocalizationManager::UpdateSources();
    std::string language = LocalizationManager::GetSupportedLanguage(LocalizationManager::GetCurrentDeviceLanguage());
    if (language.empty()) language = Engine::LanguageName(Engine::SystemLanguage::English);
    // Looked up while language still holds its text, since the next call moves it away. An
    // unsupported device language has become English by then, so the code matches the fallback.
    std::string code = LocalizationManager::GetLanguageCode(language);
    LocalizationManager::SetLanguageAndCode(std::move(language), std::move(code));
}

void LoadingController::SetProgress(float target) {
    m_progress = target;
    if (m_loadingScreenController) m_loadingScreenController->ChangeProgress(target);
}

void LoadingController::SetCameraActive(bool active) {
    if (m_camera) m_camera->GetGameObject().SetActive(active);
}

void LoadingController::SetListenerEnabled(bool enabled) {
    if (Engine::AudioListener* listener = m_camera ? m_camera->GetComponent<Engine::AudioListener>() : nullptr) {
        listener->SetEnabled(enabled);
    }
}

// The routine takes its own copy of the name, since it may run on after the caller's string is
// gone.
void LoadingController::ChangeActiveScene(const std::string& sceneName) { StartRoutine(ActiveSceneSwitch(sceneName)); }

void LoadingController::ChangeLevelScene(const std::string& sceneName) { StartRoutine(LevelSceneSwitch(sceneName)); }

Engine::Routine LoadingController::Load() {
    // In this mode the splash is never initialized, only its children are hidden, and the loading
    // screen is not initialized either. The boot steps that follow are the same.
    if (!m_useMorvaneLoadings) {
        if (m_splashScreenController) {
            Engine::Transform& splash = m_splashScreenController->GetTransform();
            for (int i = 0; i < splash.ChildCount(); ++i) splash.GetChild(i)->GetGameObject().SetActive(false);
        }
        co_await Engine::NextFrame{};
        StartRoutine(WaitResources());
        co_return;
    }
    if (m_splashScreenController) {
        m_splashScreenController->Initialize();
        // A splash destroyed during the wait counts as finished, which is also why the handle is
        // tested again before DeInitialize.
        co_await Engine::WaitUntil{[this] { return !m_splashScreenController || !m_splashScreenController->IsShow(); }};
        if (m_splashScreenController) m_splashScreenController->DeInitialize();
    }
    if (m_loadingScreenController) m_loadingScreenController->Initialize();
    co_await Engine::NextFrame{};
    StartRoutine(WaitResources());
}

// Locals that live across a co_await sit at the routine's top scope: g++ 12 may destroy one
// declared in a block around a co_await twice.
Engine::Routine LoadingController::WaitResources() {
    SetProgress(kWaitersProgress);
    // Returning here leaves Progress() at 0.45 and IsLoadingComplete() false, so a caller that
    // waits for the end must look at Failure() too.
    if (!m_modulesController) {
        // Every step from here runs through it; waiting on would show the loading screen forever.
        m_failure = "it waits for the boot waiters and the start modules, but no ModulesController is bound to "
                    "load them (the LoaderConfigs asset in resources/ binds it)";
        Engine::Debug::LogError("The boot cannot go on: {}", m_failure);
        co_return;
    }
    std::shared_ptr<Zarvo::Core::Commands::MacroCommand> waiters = m_modulesController->GetWaitersLoader();
    if (waiters) waiters->Execute();
    // Success or failure alike: a failure is in the log.
    if (waiters && !waiters->IsCompleted()) co_await Engine::WaitUntil{[&waiters] { return waiters->IsCompleted(); }};
    SetProgress(kModulesProgress);
    StartRoutine(LoadModules());
}

Engine::Routine LoadingController::LoadModules() {
    std::shared_ptr<Zarvo::Core::Commands::MacroCommand> modules;
    if (m_modulesController) modules = m_modulesController->GetModulesLoader(true);
    if (modules) modules->Execute();
    // The modules' scenes bring their own listener.
    SetListenerEnabled(false);
    if (modules && !modules->IsCompleted()) co_await Engine::WaitUntil{[&modules] { return modules->IsCompleted(); }};

    // Each in turn: the next is asked only once the one before has let go. A module that goes
    // meanwhile keeps nobody waiting.
    std::vector<Engine::Handle<Module>> waiters;
    if (m_modulesController) {
        for (ILoadingWaiter* waiter : m_modulesController->Container().GetModulesRealisation<ILoadingWaiter>()) {
            // Held as handles rather than pointers because frames pass before the later ones are
            // reached. Once a module is destroyed its handle gives null, the cast in the loop
            // below gives null too, and the loop moves on to the next.
            waiters.emplace_back(dynamic_cast<Module*>(waiter));
        }
    }
    for (std::size_t i = 0; i < waiters.size(); ++i) {
        while (auto* waiter = dynamic_cast<ILoadingWaiter*>(waiters[i].Get())) {
            if (!waiter->NeedWaitLoadingScreen()) break;
            co_await Engine::NextFrame{};
        }
    }

    SetProgress(kMainModuleProgress);
    if (m_modulesController) {
        // The outcome of the show is not checked: the boot completes either way.
        if (LoadingModuleConfig* main = m_modulesController->MainModuleConfig()) {
            m_modulesController->TryShowModule(*main, nullptr);
        }
    }
    co_await Engine::NextFrame{};

    SetProgress(1.0f);
    // The wait is entered only when the unload was accepted; after a refusal the scene would stay
    // loaded and the wait would not end.
    if (Engine::Scene* boot = BootScene(); boot != nullptr && Engine::SceneManager::UnloadScene(boot->Name())) {
        co_await Engine::WaitUntil{[] { return BootScene() == nullptr; }};
    }
    co_await Engine::NextFrame{};

    if (m_useMorvaneLoadings && m_loadingScreenController) m_loadingScreenController->EndProgress();
    m_loadingComplete = true;
    SetListenerEnabled(true);
    SetCameraActive(false);
    if (m_useMorvaneLoadings && m_loadingScreenController) m_loadingScreenController->DeInitialize();
}

Engine::Routine LoadingController::ActiveSceneSwitch(std::string sceneName) {
    SetCameraActive(true);
    Engine::SceneManager::LoadScene(sceneName, Engine::LoadSceneMode::Additive);
    const std::string unloading = UnloadActiveScene();
    if (!unloading.empty()) co_await Engine::WaitUntil{[&unloading] { return !IsLoaded(unloading); }};
    if (Engine::Scene* scene = Engine::SceneManager::GetSceneByName(sceneName)) Engine::SceneManager::SetActiveScene(*scene);
    SetCameraActive(false);
}

// The load begins only once the old scene is gone, so the active scene's own name can be passed to
// reload it: it is unloaded, waited out, then loaded afresh. When the load is refused its wait is
// skipped, as it might never end, and the camera still goes off.
Engine::Routine LoadingController::LevelSceneSwitch(std::string sceneName) {
    SetCameraActive(true);
    const std::string unloading = UnloadActiveScene();
    if (!unloading.empty()) co_await Engine::WaitUntil{[&unloading] { return !IsLoaded(unloading); }};
    const bool loading = Engine::SceneManager::LoadScene(sceneName, Engine::LoadSceneMode::Additive);
    if (loading) co_await Engine::WaitUntil{[&sceneName] { return IsLoaded(sceneName); }};
    if (Engine::Scene* scene = Engine::SceneManager::GetSceneByName(sceneName)) Engine::SceneManager::SetActiveScene(*scene);
    SetCameraActive(false);
}

}  // namespace Zarvo::Shell
