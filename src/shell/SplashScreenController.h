#pragma once
// The splash: an animator played once through its "show" trigger, at a speed that stretches
// an animation one second long over m_screenTime seconds; it has ended when the animator is
// back in its "default" state. Main thread only.

#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/Component.h"

namespace Zarvo::Shell {

class SplashScreenController : public Engine::Component {
public:
    static constexpr const char* kShowTrigger = "show";
    static constexpr const char* kDefaultState = "default";

    // Activates its object and plays the splash.
    void Initialize();
    // Stops the splash and deactivates its object.
    void DeInitialize();
    // True while the splash plays.
    bool IsShow() const { return static_cast<bool>(m_splash); }

    float m_screenTime = 2.5f;
    Engine::Handle<Engine::Animator> m_animator;

private:
    Engine::Routine Splash();

    Engine::RoutineHandle m_splash;
};

}  // namespace Zarvo::Shell
