/*
 * Runs the splash as one routine whose handle doubles as the playing flag: Initialize starts it,
 * DeInitialize stops it, and the routine clears the handle itself when it ends.
 */
#include "shell/SplashScreenController.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Shell {
namespace {

const bool registered = Reflect::Register<SplashScreenController>("SplashScreenController")
                            .Field("m_screenTime", &SplashScreenController::m_screenTime)
                            .Field("m_animator", &SplashScreenController::m_animator);

}  // namespace

void SplashScreenController::Initialize() {
    GetGameObject().SetActive(true);
    m_splash = StartRoutine(Splash());
}

void SplashScreenController::DeInitialize() {
    StopRoutine(m_splash);
    m_splash = {};
    GetGameObject().SetActive(false);
}

Engine::Routine SplashScreenController::Splash() {
    if (m_animator) {
        // The speed is the inverse of the time: 2.5 seconds gives 0.4. Zero or less falls back to
        // normal speed instead of dividing by zero.
        m_animator->SetSpeed(m_screenTime > 0.0f ? 1.0f / m_screenTime : 1.0f);
        m_animator->SetTrigger(kShowTrigger);
    }
    // Gives the trigger a frame to move the animator out of its default state, which the wait
    // below would otherwise take for the end.
    co_await Engine::NextFrame{};
    // An animator that is gone can never return to its default state: the splash is over.
    co_await Engine::WaitUntil{[this] {
        return !m_animator || m_animator->GetCurrentAnimatorStateInfo(0).IsName(kDefaultState);
    }};
    m_splash = {};
}

}  // namespace Zarvo::Shell
