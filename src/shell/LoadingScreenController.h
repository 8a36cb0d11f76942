#pragma once
// The loading screen: a progress bar and a percent text that move smoothly towards the
// current target; a new target restarts the shown value from the previous one. Main thread only.

#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace Zarvo::Shell {

class LoadingScreenController : public Engine::Component {
public:
    // Activates its object from 0 and starts moving towards the target.
    void Initialize();
    void DeInitialize();
    void ChangeProgress(float percent);
    // Shows the end at once: "100%" and a full bar.
    void EndProgress();

    // The value the bar shows, 0 to 1.
    float ShownValue() const { return m_percentValue; }

    Engine::Handle<Engine::UI::Slider> m_progressBar;
    bool m_usePercents = true;
    Engine::Handle<Engine::UI::Text> m_percent;
    float m_speed = 0.5f;
    Engine::Handle<Engine::UI::Image> m_gameIcon;
    Engine::Handle<Engine::Sprite> m_androidIcon;
    Engine::Handle<Engine::Sprite> m_iosIcon;

private:
    Engine::Routine UpdateProgress();
    void Show(float value);

    Engine::RoutineHandle m_update;
    float m_percentValue = 0.0f;
    float m_oldValue = 0.0f;
    float m_progress = 1.0f;
};

}  // namespace Zarvo::Shell
