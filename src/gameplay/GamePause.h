#pragma once
// The pause panel of the level scene: Esc opens it and closes it again, and the application
// going to the background (the window minimised or losing focus; not an ad) opens it. The panel stops the
// game's time while it is up; once it has gone the start screen's sound switch shows what the
// panel set. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/rx/Subscription.h"

#include <memory>

class UIManager;

class GamePause : public Engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    friend bool RegisterGamePause();

    void Show();

    std::shared_ptr<UIManager> m_uiManager;  // from the container; may be absent
    Rx::Subscription m_panelHidden;
};
