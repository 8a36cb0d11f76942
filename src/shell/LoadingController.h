#pragma once
// The boot: the component of the boot scene (build index 0), injected by that scene's
// context. At start it makes itself the one instance, sets the language and the frame pacing,
// survives scene loads and runs the boot:
//
//   splash (when UseMorvaneLoadings) -> loading screen -> target 0.45, the waiters
//   -> target 0.75, every data model and every module loaded on start
//   -> each loaded module that is an ILoadingWaiter, in turn, until it lets go
//   -> target 0.99, the main module shown -> target 1, the boot scene unloaded
//   -> loading complete: the camera and the loading screen off.
//
// Failed steps do not stop it: it waits for each command to complete, whatever its result.
// What does stop it is a boot with nothing to load the modules (no ModulesController: the
// LoaderConfigs asset did not install); it logs what it was waiting for and Failure() says so.
// Afterwards it stays, with its camera off, for the scene switches. Main thread only.

#include "core/waiting/ILoadingWaiter.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/Component.h"
#include "shell/LoadingScreenController.h"
#include "shell/SplashScreenController.h"

#include <memory>
#include <string>

namespace Zarvo::Meta::Core::Modules {
class ModulesController;
}

namespace Zarvo::Shell {

class LoadingController : public Engine::Component {
public:
    using ILoadingWaiter = Zarvo::Core::Waiting::ILoadingWaiter;

    static constexpr float kWaitersProgress = 0.45f;
    static constexpr float kModulesProgress = 0.75f;
    static constexpr float kMainModuleProgress = 0.99f;
    static constexpr int kTargetFrameRate = 60;

    // The one live boot controller; null before the boot scene starts.
    static LoadingController* Instance() { return s_instance.Get(); }

    bool UseMorvaneLoadings() const { return m_useMorvaneLoadings; }
    void SetUseMorvaneLoadings(bool value) { m_useMorvaneLoadings = value; }
    // The boot has ended: the main module asked to show and the boot scene gone.
    bool IsLoadingComplete() const { return m_loadingComplete; }
    // The current target, 0 to 1; 1 once the boot scene unloads.
    float Progress() const { return m_progress; }
    // Why the boot stopped, empty while it goes on.
    const std::string& Failure() const { return m_failure; }

    // Switches the active scene to `sceneName`, loading it beside the current one first.
    void ChangeActiveScene(const std::string& sceneName);
    // Unloads the active scene, then loads `sceneName` and makes it active; the boot camera
    // draws in between.
    void ChangeLevelScene(const std::string& sceneName);

    void Start() override;
    void OnDestroy() override;

    Engine::Handle<Engine::Camera> m_camera;
    bool m_useMorvaneLoadings = true;
    Engine::Handle<SplashScreenController> m_splashScreenController;
    Engine::Handle<LoadingScreenController> m_loadingScreenController;
    std::shared_ptr<Zarvo::Meta::Core::Modules::ModulesController> m_modulesController;  // injected

private:
    static inline Engine::Handle<LoadingController> s_instance;

    static void InitializeLocalization();
    void SetProgress(float target);
    void SetCameraActive(bool active);
    void SetListenerEnabled(bool enabled);
    Engine::Routine Load();
    Engine::Routine WaitResources();
    Engine::Routine LoadModules();
    Engine::Routine ActiveSceneSwitch(std::string sceneName);
    Engine::Routine LevelSceneSwitch(std::string sceneName);

    float m_progress = 0.0f;
    bool m_loadingComplete = false;
    std::string m_failure;
};

}  // namespace Zarvo::Shell
